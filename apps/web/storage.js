// Saves in the browser: the game's data directory is kept in IndexedDB.
// Before main() runs, the stored files are copied in; after each save the
// game asks for them to be written back (Module.laundrySyncData).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var dir = '/home/web_user/.local/share/laundry-shop';
  FS.mkdirTree(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('laundry-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('laundry-shop: stored data unreadable: ' + err);
    removeRunDependency('laundry-data');
  });
});

// One write-back at a time; a save during a write-back queues one more.
Module['laundrySyncData'] = (function () {
  var busy = false, again = false;
  function run() {
    busy = true;
    FS.syncfs(false, function (err) {
      if (err) console.error('laundry-shop: saving to the browser failed: ' + err);
      busy = false;
      if (again) { again = false; run(); }
      else if (Module['onDataSynced']) Module['onDataSynced']();
    });
  }
  return function () { if (busy) again = true; else run(); };
})();
