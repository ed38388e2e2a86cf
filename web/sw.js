// The offline copy of the game. After one visit every start is answered from
// the kept copy at once, whatever the network does (a link that connects and
// never answers must not hold the page); the browser checks for a new build
// in the background (this file changes with every build, as it carries the
// build's manifest), and a new build's worker fetches its whole copy before it
// takes over, so the next start is all new and never half old, half new: one
// cache a build, the older ones deleted whole. A file is written into the
// cache only when it is not there yet (every name but the page's own carries a
// hash of its bytes), and the settings file only when it changed. Only this
// origin's GET requests are touched: the catalogue service and the stores are
// left to the network (the game keeps its own catalogue cache).
'use strict';

const BUILD = '@BUILD@';
const CACHE = 'simit-' + BUILD.version;
// What a first visit keeps at once; its page hands over the rest once its own
// downloads are done (see keep), so the two never share a slow link.
const SHELL = ['./', 'manifest.webmanifest'];
// The settings file is the host's to change at any time: the network first,
// but never waited on longer than this before the kept copy answers.
const SETTINGS = 'settings.txt';
const SETTINGS_WAIT_MS = 800;

function sameOrigin(url) {
  return new URL(url, self.location.href).origin === self.location.origin;
}

function older(name) {
  return name.startsWith('simit-') && name !== CACHE;
}

// Puts `url` into the cache unless it is there: from an older build's cache
// when the same hashed name is kept there, else from the network.
async function keepOne(cache, url) {
  if (await cache.match(url)) return;
  if (url !== './' && !url.endsWith('.webmanifest')) {
    for (const name of (await caches.keys()).filter(older)) {
      const hit = await (await caches.open(name)).match(url);
      if (hit) { await cache.put(url, hit); return; }
    }
  }
  const response = await fetch(url, { cache: 'no-cache', credentials: 'same-origin' });
  if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
  await cache.put(url, response);
}

async function keep(urls) {
  const cache = await caches.open(CACHE);
  await Promise.all(urls.map((url) => keepOne(cache, url)));
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // A new build over an older one takes its whole copy now (a failure leaves the older worker
    // and its copy in charge); a first visit keeps the page and lets its page hand over the rest.
    const update = (await caches.keys()).some(older);
    await keep(update ? BUILD.files : SHELL);
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter(older).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page's downloads are done: keep whatever of this build is not kept yet.
self.addEventListener('message', (event) => {
  if (event.data && event.data.keep) event.waitUntil(keep(BUILD.files).catch(() => {}));
});

// The page gets the reply as it streams (its progress shows); the copy is written beside it.
async function cacheFirst(event, key) {
  const cache = await caches.open(CACHE);
  const hit = await cache.match(key, { ignoreSearch: key === './' });
  if (hit) return hit;
  const response = await fetch(event.request);
  if (response.ok && response.type === 'basic') event.waitUntil(cache.put(key, response.clone()).catch(() => {}));
  return response;
}

async function settingsReply(event) {
  const cache = await caches.open(CACHE);
  const kept = await cache.match(SETTINGS);
  const fresh = fetch(event.request).then(async (response) => {
    if (response.ok) {
      const text = await response.clone().text();
      if (!kept || (await kept.clone().text()) !== text) await cache.put(SETTINGS, response.clone());
    } else if (response.status === 404 && kept) {
      await cache.delete(SETTINGS);  // the host took it away
    }
    return response;
  });
  event.waitUntil(fresh.catch(() => {}));
  // None kept (the host had none): the game goes on with its defaults, and keeps a late one for next time.
  const none = () => new Response('', { status: 504, statusText: 'no settings file kept' });
  const late = new Promise((resolve) => setTimeout(() => resolve(kept || none()), SETTINGS_WAIT_MS));
  return Promise.race([fresh.catch(() => kept || none()), late]);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !sameOrigin(request.url)) return;
  const path = new URL(request.url).pathname;
  const scope = new URL(self.registration.scope).pathname;
  if (path === scope + 'sw.js') return;  // the browser's own check for a new build
  if (path === scope + SETTINGS) {
    event.respondWith(settingsReply(event));
    return;
  }
  // The page's address carries its settings (?bot=1, ?set=...): any of them is the same page.
  const key = request.mode === 'navigate' ? './' : request;
  event.respondWith(cacheFirst(event, key).catch(() => Response.error()));
});
