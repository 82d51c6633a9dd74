// The site's copy in the browser, for when the network is gone. The build
// writes the name of the cache, made of a hash of the site's files, and the
// list of those files: a new version is a new cache, filled whole before it
// takes over, and the older ones are deleted. Online the server's files are
// used, checked with the server even where the browser's own cache would
// keep them, so that a published version runs at the next visit; offline,
// or when the server does not answer, the cached ones.
// One site's caches are told from another's on the same server by its
// folder (the worker's scope).
const cachePrefix = `calculo ${self.registration.scope} `;
const cacheName = `${cachePrefix}@CONTENT_HASH@`;
const files = @FILES@;

self.addEventListener("install", event => {
  // Asked of the server again, not taken from the browser's own cache,
  // which may still hold the version before.
  const requests = files.map(file => new Request(file, { cache: "no-cache" }));
  event.waitUntil(caches.open(cacheName).then(cache => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", event => {
  event.waitUntil(caches.keys()
    .then(names => names.filter(name => name.startsWith(cachePrefix) && name !== cacheName))
    .then(old => Promise.all(old.map(name => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", event => {
  if (event.request.method !== "GET" || !event.request.url.startsWith(self.registration.scope)) return;
  event.respondWith((async () => {
    try {
      const answer = await fetch(event.request.url, { cache: "no-cache" });
      if (answer.ok) return answer;
      return (await caches.match(event.request, { cacheName, ignoreSearch: true })) ?? answer;
    } catch (error) {
      const cached = await caches.match(event.request, { cacheName, ignoreSearch: true });
      if (cached) return cached;
      throw error;
    }
  })());
});
