// Keeps the game's files so that it starts without network (a second visit
// plays offline, and loads at once). The build (apps/web/package.mjs) writes
// the version and the list of files; a new build is a new version, fetched
// in the background and used once no page of the old one is open (a page
// never mixes the files of two builds).
const VERSION = '@VERSION@';
const FILES = ['@FILES@'];
const CACHE = 'laundry-shop-' + VERSION;

self.addEventListener('install', (event) => {
  // Revalidated, not fetched again, when the page has just loaded them.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((name) => new Request(name, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('laundry-shop-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true, ignoreVary: true }))
    .then((kept) => kept || fetch(request)));
});
