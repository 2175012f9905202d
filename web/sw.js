// The offline cache: the page and the game are kept on the first visit, so later visits start
// without the network. Each build stamps this file with a digest of its files, so a new
// build installs a new cache beside the old one and waits: the page running the old build
// offers a reload, which tells it to take over (the old cache goes then). With no page open
// it takes over on the next visit by itself.
'use strict';
const CACHE = 'zorvatel-@BUILD_STAMP@';
const FILES = ['./', 'index.html', 'page.js', 'game.data.js', 'game.data', 'zorvatel.js',
               'zorvatel.wasm', 'manifest.webmanifest', 'icon.png', 'icon_48.png', 'icon_512.png',
               'icon_maskable_512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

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
// missed at install) comes from the network and is kept too.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(event.request, { ignoreSearch: true })
    .then((hit) => hit || fetch(event.request).then((response) => {
      if (response.ok && new URL(event.request.url).origin === location.origin)
        cache.put(event.request, response.clone());
      return response;
    }))));
});
