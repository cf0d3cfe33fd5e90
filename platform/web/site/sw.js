// Keeps the game's files so that the page starts offline after the first visit: the cache is
// filled at install and answers first; the network refreshes it when it can.
const CACHE = 'krodwell-v1';
// Both tiers' art: a window's size may choose the other one on a later visit.
const FILES = ['./', 'index.html', 'krodwell.js', 'krodwell.wasm', 'krodwell-480X320_KT.data',
               'krodwell-1280X720_KT.data', 'manifest.webmanifest', 'icon-192.png',
               'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
  self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) =>
    Promise.all(keys.filter((key) => key !== CACHE).map((key) => caches.delete(key)))));
  self.clients.claim();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') {
    return;
  }
  // The query carries test hooks; the files are the same.
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, {ignoreSearch: true}).then((cached) => {
      const fresh = fetch(request).then((response) => {
        if (response.ok && new URL(request.url).origin === location.origin) {
          cache.put(request.url.split('?')[0], response.clone());
        }
        return response;
      }).catch(() => cached);
      return cached || fresh;
    })));
});
