// Keeps the site's files so that the page works offline once loaded. The
// network comes first, so a new build is seen at once; the cache answers
// only when there is no network.

const CacheName = 'rasterlab';
// The build fills in the programs' names (programs.txt).
const Programs = '@PROGRAM_NAMES@'.split(' ');
const Files = [
  './', 'index.html', 'style.css', 'app.js', 'screen.js', 'keys.js', 'captions.js', 'program.js',
  'practice_panel.js', 'practice_panel.css',
  ...[...Programs, 'practice'].flatMap((name) => [`${name}.js`, `${name}.wasm`]),
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CacheName).then((cache) => cache.addAll(Files)));
  self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(CacheName).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, { ignoreSearch: true })),
  );
});
