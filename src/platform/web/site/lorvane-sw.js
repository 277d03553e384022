// SPDX-License-Identifier: MIT
// Keeps the site for use without the network. Every request goes to the
// network first: while the server answers, the page and "Calc" get what it
// sends (an error included), and each good answer replaces the kept copy;
// the kept copy answers only when the network does not.
'use strict';

var store = 'lorvane-site';

// All the page needs to start and to score, fetched once it is installed.
var site = [
  'lorvane.html', 'lorvane.css', 'lorvane.js', 'lorvane.wasm', 'kucica.bmp', 'lorvane.webmanifest',
  'lorvane-32.png', 'lorvane-192.png', 'lorvane-256.png', 'lorvane-512.png', 'lorvane-maskable.png',
];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(store).then(function (cache) {
    return cache.addAll(site.map(function (name) {
      return new Request(name, {cache: 'no-cache'});
    }));
  }).then(function () {
    return self.skipWaiting();
  }));
});

// The page that installed it works offline from now on, not only after its
// next load.
self.addEventListener('activate', function (event) {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(function (response) {
    if (response.ok && response.type === 'basic') {
      var copy = response.clone();
      event.waitUntil(caches.open(store).then(function (cache) {
        return cache.put(request.url.replace(/[?#].*$/, ''), copy);
      }));
    }
    return response;
  }, function (failure) {
    return caches.match(request.url.replace(/[?#].*$/, ''), {cacheName: store}).then(function (kept) {
      if (kept) return kept;
      throw failure;
    });
  }));
});
