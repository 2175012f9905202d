// The offline cache: the page and the game are kept on the first visit, so later visits start
// without the network. The levels' packs (listed in packs.json), which the first visit fetches
// only when a level is first asked for, are all kept too, one after the other in the order
// the game needs them, once the game runs: every level then plays offline. Each build stamps
// this file with a digest of its files, so a new build installs a new cache beside the old
// one and waits: the page running the old build offers a reload, which tells it to take over
// (the old cache goes then). With no page open it takes over on the next visit by itself.
'use strict';
const CACHE = 'zorvatel-@BUILD_STAMP@';
const FILES = ['./', 'index.html', 'page.js', 'game.data.js', 'game.data', 'zorvatel.js',
               'zorvatel.wasm', 'manifest.webmanifest', 'icon.png', 'icon_48.png', 'icon_512.png',
               'icon_maskable_512.png', 'packs.json'];

async function keepEverything() {
  const cache = await caches.open(CACHE);
  await cache.addAll(FILES);
  const { packs } = await (await cache.match('packs.json')).json();
  for (const pack of packs) await cache.add(pack.file);
}

self.addEventListener('install', (event) => { event.waitUntil(keepEverything()); });

self.addEventListener('message', (event) => {
  if (event.data === 'take over') event.waitUntil(self.skipWaiting());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('zorvatel-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The cache first: this build's files never change under its name. Anything else (a file
// missed at install) comes from the network and is kept too, unless a newer build took over
// meanwhile and removed this build's cache (opening it would make it anew, never removed).
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    const hit = await caches.match(event.request, { ignoreSearch: true, cacheName: CACHE });
    if (hit) return hit;
    const response = await fetch(event.request);
    if (response.ok && new URL(event.request.url).origin === location.origin && await caches.has(CACHE)) {
      const copy = response.clone();  // kept as it streams to the page, not before
      event.waitUntil(caches.open(CACHE).then((cache) => cache.put(event.request, copy)));
    }
    return response;
  })());
});
