// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps every file of the site once a page of it has been opened, so that
// the pages open and run with the network gone (a school's drops). Each
// build names its own cache; an older one is removed once this one is
// whole. Nothing is sent anywhere: only the site's own files are asked for.
const FILES = '{{FILES}}';
const CACHE = 'sarvel-{{VERSION}}';

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('sarvel-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The kept file first (a page's address with its set-up after '#' is the
// same file); the network for anything not kept.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});
