// The page's first picture against a bare file of the same bytes: each
// program's page loaded cold (a fresh browser context, so nothing comes
// from a cache), from navigation to its first picture, against a bare page
// that fetches one file as large as everything the program's first visit
// puts on the wire, the service worker's fetches included. The loads are
// interleaved round after round and the medians reported, with their
// ratio. Budget: 1.5x. Run it on two cores:
//
//   taskset -c 0,1 node bench/web/first_picture.js [rounds] [SITE_DIR]
//
// (after ./rasterlab web; SITE_DIR defaults to build-web/site, and may be
// an older build's, for a before and after). It also reports the bytes of
// a first visit and of the whole site kept for offline use.

import crypto from 'node:crypto';

import { serve, siteHandler } from '../../site/tools/serve.mjs';
import { launchBrowser, programs, siteDir } from '../../tests/web/harness.js';
import { watchFirstPaint } from './first_paint.js';

const rounds = Number(process.argv[2] ?? 15);
const dir = process.argv[3] ?? siteDir;
const Budget = 1.5;

const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// The site, and the bare page with its one file of n random bytes.
let bare = Buffer.alloc(0);
const site = siteHandler(dir);
let inFlight = 0;
let lastRequest = 0;
const { server, url } = await serve(dir, {
  handler: (request, response) => {
    inFlight += 1;
    lastRequest = Date.now();
    response.on('close', () => {
      inFlight -= 1;
    });
    if (request.url === '/__bare.html') {
      response.writeHead(200, { 'Content-Type': 'text/html', 'Cache-Control': 'no-store' }).end(
        '<!doctype html><title>bare</title><script>fetch("/__bare.bin").then((r) => r.arrayBuffer())'
        + '.then(() => { window.done = performance.now(); });</script>');
    } else if (request.url === '/__bare.bin') {
      response.writeHead(200, {
        'Content-Type': 'application/octet-stream', 'Content-Length': bare.length, 'Cache-Control': 'no-store',
      }).end(bare);
    } else {
      site(request, response);
    }
  },
});
const sockets = new Set();
server.on('connection', (socket) => sockets.add(socket));
const sent = () => [...sockets].reduce((total, socket) => total + socket.bytesWritten, 0);

const browser = await launchBrowser();

// Until nothing has been asked of the host for a while: the worker done too.
async function quiet() {
  while (inFlight > 0 || Date.now() - lastRequest < 500) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

async function coldLoad(path, ready, settle = false) {
  const context = await browser.createBrowserContext();
  const tab = await context.newPage();
  await tab.evaluateOnNewDocument(watchFirstPaint);
  const before = sent();
  await tab.goto(`${url}${path}`);
  const result = await tab.waitForFunction(ready).then((handle) => handle.jsonValue());
  let bytes = 0;
  if (settle) {
    await tab.evaluate(() => navigator.serviceWorker?.ready);
    await quiet();
    bytes = sent() - before;
  }
  await context.close();
  return { ...(typeof result === 'number' ? { ms: result } : result), bytes };
}

const firstPicture = () => window.firstPaintAt && window.rasterlab?.run?.firstPictureAt
  && { ms: window.firstPaintAt, handedOver: window.rasterlab.run.firstPictureAt };
const firstVisit = {};
for (const program of programs) {
  firstVisit[program] = (await coldLoad(`?program=${program}`, firstPicture, true)).bytes;
}

// The whole site, kept for offline use (where the page offers it).
const context = await browser.createBrowserContext();
const tab = await context.newPage();
const before = sent();
await tab.goto(`${url}?program=${programs[0]}`);
await tab.waitForFunction(() => window.rasterlab?.run?.firstPictureAt);
const offered = await tab.waitForSelector('#keep-offline:not([hidden])', { timeout: 10_000 })
  .then((button) => button.click().then(() => true), () => false);
if (offered) {
  await tab.waitForFunction(() => document.getElementById('keep-offline').disabled
    && /are kept/.test(document.getElementById('keep-offline').textContent));
}
await tab.evaluate(() => navigator.serviceWorker?.ready);
await quiet();
const whole = sent() - before;
await context.close();

const times = Object.fromEntries(programs.flatMap((name) => [[name, []], [`${name}:bare`, []],
  [`${name}:handed over`, []]]));
for (let round = 0; round < rounds; round += 1) {
  for (const program of programs) {
    bare = crypto.randomBytes(firstVisit[program]);
    times[`${program}:bare`].push((await coldLoad('__bare.html', () => window.done)).ms);
    const load = await coldLoad(`?program=${program}`, firstPicture);
    times[program].push(load.ms);
    times[`${program}:handed over`].push(load.handedOver);
  }
}
await browser.close();
server.close();

console.log(`site: ${dir}`);
console.log(`the whole site kept for offline use${offered ? '' : ' (as its worker keeps it at install)'}: ${kib(whole)}`);
console.log(`first picture, cold, median of ${rounds} (interleaved), against a bare file of the same bytes:`);
for (const program of programs) {
  const page = median(times[program]);
  const base = median(times[`${program}:bare`]);
  const ratio = page / base;
  console.log(`  ${program}: first visit ${kib(firstVisit[program])} on the wire; first picture `
    + `${page.toFixed(0)} ms on the screen (handed over at ${median(times[`${program}:handed over`]).toFixed(0)} ms), `
    + `bare file ${base.toFixed(0)} ms: ${ratio.toFixed(2)}x `
    + `(${ratio <= Budget ? 'within' : 'OVER'} the ${Budget}x budget)`);
}
