// Keeps one release of the page whole, so that it starts offline after the first visit and never
// runs one release's program with another's data. The build (scripts/seal-site.py) names the
// cache after a hash of every file of the site and lists them all here.
const RELEASE = '@RELEASE@';
const CACHE = 'krodwell-' + RELEASE;
const FILES = @FILES@;

// A new release is fetched whole into a cache of its own (from the network, not the browser's
// HTTP cache); if any file fails, the worker is not installed and the old release stays.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, {cache: 'reload'})))));
});

// It takes over only when no page of the old release is open, or when the player asks (the
// page's "A new version is ready" notice); then the older releases go.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(keys
      .filter((key) => key.startsWith('krodwell-') && key !== CACHE)
      .map((key) => caches.delete(key)))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'krodwell-update') {
    self.skipWaiting();
  }
});

// Every file of the release from its own cache (the query carries test hooks, not other files);
// anything else from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) {
    return;
  }
  event.respondWith(caches.open(CACHE)
      .then((cache) => cache.match(request, {ignoreSearch: true}))
      .then((cached) => cached || fetch(request)));
});
