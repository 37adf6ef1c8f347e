// The game offline: every file of this build is cached when the worker installs, and served
// from the cache first. Each build names its cache after its files, so a new build's worker
// fills a new cache and drops the old ones once it takes over.
'use strict';
const CACHE = '@CACHE_NAME@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('kitchen-clock-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((c) =>
    c.match(event.request, {ignoreSearch: true}).then((hit) => hit || fetch(event.request))));
});
