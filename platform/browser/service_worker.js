// The site's copy in the browser, for when the network is gone. The build
// writes the name of the cache, made of a hash of the site's files, and
// those files with the SHA-256 of each: a new version is a new cache,
// filled whole, each file checked against its hash, before it takes over,
// and the older ones are deleted. A file that is not as the build made it
// (a site in the middle of being published) keeps the version before, and
// the pages are told. Online the server's files are used, checked with
// the server even where the browser's own cache would keep them, so that
// a published version runs at the next visit; offline, or when the server
// does not answer, the cached ones.
// One site's caches are told from another's on the same server by its
// folder (the worker's scope).
const cachePrefix = `calculo ${self.registration.scope} `;
const cacheName = `${cachePrefix}@CONTENT_HASH@`;
const files = @FILES@;

const hex = bytes => [...new Uint8Array(bytes)].map(byte => byte.toString(16).padStart(2, "0")).join("");

async function cacheWholeSite() {
  const answers = [];
  for (const [file, expected] of Object.entries(files)) {
    // Asked of the server again, not taken from the browser's own cache,
    // which may still hold the version before.
    const request = new Request(file, { cache: "no-cache" });
    const answer = await fetch(request);
    if (!answer.ok) throw new Error(`${file}: HTTP ${answer.status}`);
    const found = hex(await crypto.subtle.digest("SHA-256", await answer.clone().arrayBuffer()));
    if (found !== expected) throw new Error(`${file} is not the one this version was built with`);
    answers.push([request, answer]);
  }
  const cache = await caches.open(cacheName);
  await Promise.all(answers.map(([request, answer]) => cache.put(request, answer)));
}

async function tellPages(message) {
  for (const page of await self.clients.matchAll({ type: "window", includeUncontrolled: true })) page.postMessage(message);
}

self.addEventListener("install", event => {
  event.waitUntil(cacheWholeSite().then(() => self.skipWaiting(), async error => {
    await caches.delete(cacheName);
    await tellPages({ calculo: "incomplete version" });
    throw error;
  }));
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
