// Saves in the browser. The game's data directory is kept in IndexedDB:
// before main() runs the stored files are copied in, and after each save the
// game asks for them to be written back (Module.laundrySyncData).
//
// Nothing earned is lost when the page goes:
//  - the page tells the game at once when it is hidden or left
//    (visibilitychange, pagehide), and the game saves inside that event;
//  - IndexedDB writes back asynchronously, and a closing page may not finish
//    one, so every save is also copied, synchronously, to localStorage; at
//    start a copy newer than what IndexedDB holds is put back.
// One tab owns the save: a second tab asks the first to save and stop (it
// then says the game is open elsewhere) and takes over (Web Locks; the
// BroadcastChannel carries the request).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var dir = '/home/web_user/.local/share/laundry-shop';
  var copyKey = 'laundry-shop-save';
  var lockName = 'laundry-shop-save';
  var owner = true;

  function say(text) {
    var line = document.getElementById('status');
    if (line) line.textContent = text;
  }

  // The slot files (not the log, not slots set aside as unreadable).
  function slotNames() {
    return FS.readdir(dir).filter(function (name) {
      return name.indexOf('SaveData_') === 0 && name.indexOf('.unreadable-') < 0 &&
        FS.isFile(FS.stat(dir + '/' + name).mode);
    });
  }

  function toBase64(bytes) {
    var s = '';
    for (var i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }

  function fromBase64(text) {
    var s = atob(text), bytes = new Uint8Array(s.length);
    for (var i = 0; i < s.length; ++i) bytes[i] = s.charCodeAt(i);
    return bytes;
  }

  function writeCopy() {
    var files = {};
    slotNames().forEach(function (name) {
      var path = dir + '/' + name;
      files[name] = { time: FS.stat(path).mtime.getTime(), data: toBase64(FS.readFile(path)) };
    });
    try {
      localStorage.setItem(copyKey, JSON.stringify(files));
    } catch (e) {
      console.warn('laundry-shop: the quick copy of the save could not be kept: ' + e);
    }
  }

  // Slots of the copy that are newer than (or missing from) what IndexedDB gave.
  function restoreCopy() {
    var files;
    try {
      files = JSON.parse(localStorage.getItem(copyKey) || '{}');
    } catch (e) {
      console.warn('laundry-shop: the quick copy of the save is unreadable: ' + e);
      return 0;
    }
    var restored = 0;
    Object.keys(files).forEach(function (name) {
      if (name.indexOf('SaveData_') !== 0 || name.indexOf('/') >= 0) return;
      var path = dir + '/' + name, copy = files[name];
      var stored = FS.analyzePath(path).exists ? FS.stat(path).mtime.getTime() : -1;
      if (!(copy.time > stored)) return;
      FS.writeFile(path, fromBase64(copy.data));
      FS.utime(path, copy.time, copy.time);
      ++restored;
    });
    return restored;
  }

  // One write-back at a time; a save during a write-back queues one more.
  var busy = false, again = false, idle = [];
  function syncBack() {
    busy = true;
    FS.syncfs(false, function (err) {
      if (err) console.error('laundry-shop: saving to the browser failed: ' + err);
      busy = false;
      if (again) { again = false; syncBack(); return; }
      idle.splice(0).forEach(function (done) { done(); });
      if (Module['onDataSynced']) Module['onDataSynced']();
    });
  }
  Module['laundrySyncData'] = function () {
    if (!owner) return;  // another tab has the save now
    writeCopy();
    if (busy) again = true; else syncBack();
  };
  function whenSynced(done) {
    if (busy) idle.push(done); else done();
  }

  // The page's comings and goings, told to the game as they happen.
  function tellGame(hidden) {
    if (owner && Module['calledRun'] && Module['_laundry_page_hidden']) Module['_laundry_page_hidden'](hidden ? 1 : 0);
  }
  document.addEventListener('visibilitychange', function () { tellGame(document.visibilityState === 'hidden'); });
  window.addEventListener('pagehide', function () { tellGame(true); });
  window.addEventListener('pageshow', function (e) { if (e.persisted && document.visibilityState === 'visible') tellGame(false); });

  // Another tab takes the game: save here (when asked; a tab whose lock was
  // taken has been left behind, and its game must not write over the new
  // one's), stop, and let it go.
  var release = null;
  function giveUp(asked) {
    if (!owner) return;
    if (asked === true) tellGame(true);
    owner = false;
    if (Module['pauseMainLoop']) Module['pauseMainLoop']();
    if (Module['SDL2'] && Module['SDL2'].audioContext) Module['SDL2'].audioContext.suspend();
    say('The game is open in another tab. Reload this page to play here.');
    document.getElementById('canvas').style.visibility = 'hidden';
    whenSynced(function () { if (release) release(); });
  }

  function load() {
    FS.syncfs(true, function (err) {
      if (err) console.error('laundry-shop: stored data unreadable: ' + err);
      if (restoreCopy() > 0) {
        console.info('laundry-shop: the save kept when the page last closed is newer than the stored one; using it');
        syncBack();
      }
      removeRunDependency('laundry-data');
    });
  }

  FS.mkdirTree(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('laundry-data');
  if (!navigator.locks || typeof BroadcastChannel === 'undefined') { load(); return; }
  var channel = new BroadcastChannel('laundry-shop');
  channel.onmessage = function (e) { if (e.data === 'take-over') giveUp(true); };
  var granted = false;
  function hold(lock) {
    granted = true;
    load();
    return new Promise(function (done) { release = done; });
  }
  // Asked and not let go (a frozen tab): take the lock from it.
  navigator.locks.request(lockName, { ifAvailable: true }, function (lock) {
    if (lock) return hold(lock);
    channel.postMessage('take-over');
    var steal = setTimeout(function () {
      if (!granted) navigator.locks.request(lockName, { steal: true }, hold).catch(giveUp);
    }, 3000);
    navigator.locks.request(lockName, function (lock) { clearTimeout(steal); return granted ? null : hold(lock); })
      .catch(giveUp);
  }).catch(giveUp);
});
