// The offline copy of the game. Every file of the game is answered from the
// network while there is one (so a new build arrives at once) and kept in the
// cache; without a network the kept copy answers, so the game starts offline
// after one visit. Only this origin's GET requests are touched: the catalogue
// service and the stores are left to the network (the game keeps its own
// catalogue cache).
'use strict';

const CACHE = 'simit-v1';
// The files every start needs; the page sends the rest it loaded (see page.js).
const CORE = ['./', 'index.html', 'page.js', 'manifest.webmanifest', 'icons/icon-192.png',
  'simit.js', 'simit.wasm', 'simit.data'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all(CORE.map((url) => cache.add(url).catch(() => {}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

function sameOrigin(url) {
  return new URL(url, self.location.href).origin === self.location.origin;
}

// The page lists what it loaded before this worker was in charge.
self.addEventListener('message', (event) => {
  const urls = event.data && Array.isArray(event.data.cache) ? event.data.cache.filter(sameOrigin) : [];
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(urls.map((url) =>
    cache.match(url, { ignoreSearch: true }).then((hit) => hit || cache.add(url)).catch(() => {})))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !sameOrigin(request.url)) return;
  // The page's address carries its settings (?bot=1, ?set=...): any of them is the same page.
  const navigation = request.mode === 'navigate';
  event.respondWith(fetch(request).then((response) => {
    if (response.ok && response.type === 'basic') {
      const copy = response.clone();
      const key = navigation ? new URL('./', self.location.href).href : request;
      caches.open(CACHE).then((cache) => cache.put(key, copy));
    }
    return response;
  }, () => caches.open(CACHE).then((cache) => cache.match(navigation ? './' : request, { ignoreSearch: navigation })
    .then((hit) => hit || cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || Response.error()))));
});
