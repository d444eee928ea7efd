// The page's service worker: the whole site kept in one cache named by the build's content hash,
// so a player who opened the game once can start it without a network. The build writes the
// version and the file list in (tools/web/pwa.mjs); this is the template.
//
// Updates: the browser fetches a changed worker in the background and it installs the new files
// into a cache of their own, then waits. The running game is never switched under the player:
// the page asks the waiting worker to take over only when it starts, before the game does
// (shell.html), and the old caches go once the new one is active. The save lives in IndexedDB,
// which no cache operation touches.
const VERSION = "@VERSION@";
const FILES = "@FILES@";
const CACHE = "grubbly-" + VERSION;
const PREFIX = "grubbly-";

self.addEventListener("install", (event) => {
  // Straight from the server, not from the browser's HTTP cache, which may hold the last version.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "reload" })))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
  else if (event.data === "version" && event.ports[0]) event.ports[0].postMessage(VERSION);
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  // Other sites (the game's online services) go to the network as they would without a worker.
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const rel = url.pathname.slice(scope.pathname.length);
  // The game's address with its options (?locale=ja_JP) is the page itself.
  const page = request.mode === "navigate" && (rel === "" || rel === "index.html");
  const key = page ? "index.html" : rel;
  if (!FILES.includes(key)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(key);
    return hit || fetch(request);
  })());
});
