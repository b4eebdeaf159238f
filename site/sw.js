// Keeps one build of the site, so that the page works offline once loaded,
// and never mixes two builds: every file of a build lies in its own
// directory (its id), the page names that directory, and this worker, which
// names its build too, keeps only that build's files in that build's cache.
//
//   - The page (whatever its query) is one entry, this build's page, kept at
//     install; online the network gives the newest page, revalidated.
//   - The page's own files are kept at install; a program's files when the
//     page runs it (it says so), or all of them when the user asks.
//   - A new build is a new worker (its id differs), which takes over at once:
//     the next load is the new build, online or offline. Its install keeps
//     the programs the old cache had, and the old cache goes only once the
//     new one is whole.

const Build = '%BUILD%';
const CacheName = `rasterlab-${Build}`;
// The build fills in the programs' names (programs.txt) and the page's own
// files.
const Programs = '@PROGRAM_NAMES@'.split(' ');
const Shell = %SHELL%;

const scope = new URL('./', self.location).href;
const inBuild = (name) => `${scope}${Build}/${name}`;
const programFiles = (name) => [`${name}.js`, `${name}.wasm`].map(inBuild);
const BuildFile = /^([0-9a-f]{16})\/([^/]+)$/;

// The programs whose files a cache holds (of any build).
async function programsIn(cache) {
  const kept = new Set();
  for (const request of await cache.keys()) {
    const match = BuildFile.exec(request.url.slice(scope.length));
    const name = match?.[2].replace(/\.wasm$/, '');
    if (match && match[2].endsWith('.wasm') && Programs.includes(name)) {
      kept.add(name);
    }
  }
  return kept;
}

async function keptBefore() {
  const kept = new Set();
  for (const name of await caches.keys()) {
    if (name.startsWith('rasterlab-')) {
      for (const program of await programsIn(await caches.open(name))) {
        kept.add(program);
      }
    }
  }
  return [...kept];
}

// Fetches into this build's cache what it does not hold yet.
async function keep(urls) {
  const cache = await caches.open(CacheName);
  const missing = [];
  for (const url of urls) {
    if (!(await cache.match(url))) {
      missing.push(url);
    }
  }
  await cache.addAll(missing);
}

self.addEventListener('install', (event) => {
  self.skipWaiting();
  event.waitUntil((async () => {
    const page = await fetch(scope, { cache: 'no-cache' });
    const text = page.ok ? await page.clone().text() : '';
    // The host may have moved on to a build newer than this worker.
    if (!text.includes(`<meta name="rasterlab-build" content="${Build}">`)) {
      throw new Error(`the site's page is not build ${Build}`);
    }
    await keep([...Shell.map(inBuild), ...(await keptBefore()).flatMap(programFiles)]);
    const cache = await caches.open(CacheName);
    await cache.put(scope, page);
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('rasterlab-') && name !== CacheName) {
        await caches.delete(name);
      }
    }
    await self.clients.claim();
  })());
});

// The page of whatever query: the network's (revalidated, never a stale
// copy of the HTTP cache), or offline this build's.
async function page(request) {
  try {
    return await fetch(request, { cache: 'no-cache' });
  } catch (error) {
    const kept = await (await caches.open(CacheName)).match(scope);
    if (kept) {
      return kept;
    }
    throw error;
  }
}

// A file of a build: never changes, so a kept copy is as good as new. This
// build's files are kept as they pass; another build's only pass.
async function buildFile(request, event) {
  const kept = await caches.match(request);
  if (kept) {
    return kept;
  }
  const response = await fetch(request);
  if (response.ok && request.url.startsWith(inBuild(''))) {
    const copy = response.clone();
    event.waitUntil(caches.open(CacheName).then((cache) => cache.put(request, copy)));
  }
  return response;
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || !request.url.startsWith(scope)) {
    return;
  }
  const url = new URL(request.url);
  const local = url.href.slice(scope.length).replace(/[?#].*$/, '');
  if (request.mode === 'navigate' && (local === '' || local === 'index.html')) {
    event.respondWith(page(request));
  } else if (BuildFile.test(local)) {
    event.respondWith(buildFile(request, event));
  }
});

// The page's requests, each answered on the port it sends:
//   { build, keep: [program...] }  keep these programs' files (the page of
//                                  another build is not answered: its own
//                                  worker will be)
//   { build, ask: 'kept' }         which programs are kept
self.addEventListener('message', (event) => {
  const { data } = event;
  const [port] = event.ports;
  if (data?.build !== Build || !port) {
    return;
  }
  event.waitUntil((async () => {
    try {
      if (Array.isArray(data.keep)) {
        await keep(data.keep.filter((name) => Programs.includes(name)).flatMap(programFiles));
      }
      port.postMessage({ kept: [...(await programsIn(await caches.open(CacheName)))] });
    } catch (error) {
      port.postMessage({ failed: String(error?.message ?? error) });
    }
  })());
});
