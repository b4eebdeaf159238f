// Serves a built site as a static host should (./rasterlab web, the browser
// tests and the benchmark):
//
//   - a build's own directory (its id, 16 hex digits: every file in it is
//     named by what it holds) is cached for a year, immutable;
//   - index.html and sw.js, which say which build is current, are
//     revalidated at every load (no-cache, with an ETag);
//   - a file's .br or .gz twin, made at build time, is sent instead when the
//     browser takes that encoding;
//   - .wasm as application/wasm, so that the browser compiles it as it
//     arrives.
//
//   node site/tools/serve.mjs DIR [--port N] [--host ADDRESS]

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

export const BuildDirectory = /^[0-9a-f]{16}$/;

const Types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
};
const Year = 365 * 24 * 60 * 60;

// The encodings the browser takes, of those a twin may have: br, gzip.
function acceptedEncodings(header = '') {
  const accepted = new Set();
  for (const part of header.split(',')) {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    const q = parameters.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (q === undefined || Number(q.slice(2)) > 0) {
      accepted.add(name);
    }
  }
  return ['br', 'gzip'].filter((name) => accepted.has(name));
}

const Twin = { br: '.br', gzip: '.gz' };

// The file a request path names inside root, or null: no way out of root,
// no hidden files, a directory's index.html.
export function fileFor(root, pathname) {
  let name;
  try {
    name = decodeURIComponent(pathname);
  } catch {
    return null;
  }
  if (name.includes('\0') || name.split('/').some((part) => part === '..' || part.startsWith('.'))) {
    return null;
  }
  let file = path.join(root, name);
  if (file !== root && !file.startsWith(root + path.sep)) {
    return null;
  }
  const stat = fs.statSync(file, { throwIfNoEntry: false });
  if (stat?.isDirectory()) {
    file = path.join(file, 'index.html');
  }
  return fs.statSync(file, { throwIfNoEntry: false })?.isFile() ? file : null;
}

export function cacheControl(root, file) {
  const [first] = path.relative(root, file).split(path.sep);
  return BuildDirectory.test(first) ? `public, max-age=${Year}, immutable` : 'no-cache';
}

// The request handler for the site in root.
export function siteHandler(root) {
  root = path.resolve(root);
  return (request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const url = new URL(request.url, 'http://localhost');
    const file = fileFor(root, url.pathname);
    if (file === null) {
      response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' })
        .end(`not found: ${url.pathname}\n`);
      return;
    }
    let sent = file;
    let encoding = null;
    for (const name of acceptedEncodings(request.headers['accept-encoding'])) {
      if (fs.existsSync(file + Twin[name])) {
        sent = file + Twin[name];
        encoding = name;
        break;
      }
    }
    const stat = fs.statSync(sent);
    const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${encoding ? `-${encoding}` : ''}"`;
    const headers = {
      'Content-Type': Types[path.extname(file)] ?? 'application/octet-stream',
      'Cache-Control': cacheControl(root, file),
      'Last-Modified': stat.mtime.toUTCString(),
      ETag: etag,
      Vary: 'Accept-Encoding',
      'X-Content-Type-Options': 'nosniff',
    };
    if (encoding) {
      headers['Content-Encoding'] = encoding;
    }
    if (request.headers['if-none-match'] === etag) {
      response.writeHead(304, headers).end();
      return;
    }
    headers['Content-Length'] = stat.size;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    fs.createReadStream(sent).pipe(response);
  };
}

// The site served on host:port (0: any free port); resolves with the
// server and its address.
export async function serve(root, { port = 0, host = '127.0.0.1', handler = siteHandler(root) } = {}) {
  const server = http.createServer(handler);
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });
  return { server, url: `http://${host}:${server.address().port}/` };
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 ? args.splice(at, 2)[1] : fallback;
  };
  const port = Number(option('--port', '8000'));
  const host = option('--host', '127.0.0.1');
  const [root] = args;
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error('usage: node serve.mjs SITE_DIR [--port N] [--host ADDRESS] (SITE_DIR holds index.html)');
    process.exit(2);
  }
  const { url } = await serve(root, { port, host });
  console.log(`rasterlab: serving ${root} at ${url} (Ctrl+C stops)`);
}
