// The browser budgets: the weight of each program's page (its .wasm, which
// holds the drive files, its .js, and the page's own files) and the time
// from navigation to the first picture in headless Chromium, cold: a fresh
// browser context each time, so nothing comes from a cache. The programs
// are measured interleaved, round after round, and the medians reported;
// a bare page from the same server is the baseline. Budget: 1 s.
//
//   node bench/web/first_picture.js [rounds]     (after ./rasterlab web)

import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { launchBrowser, programs, serveSite, siteDir } from '../../tests/web/harness.js';

const PageFiles = ['index.html', 'style.css', 'app.js', 'screen.js', 'captions.js', 'program.js'];
const rounds = Number(process.argv[2] ?? 15);

const size = (name) => fs.statSync(path.join(siteDir, name)).size;
// What a static host that compresses sends.
const gzipped = (name) => zlib.gzipSync(fs.readFileSync(path.join(siteDir, name)), { level: 9 }).length;
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const sum = (names, measure) => names.reduce((total, name) => total + measure(name), 0);
console.log(`page files (shared): ${kib(sum(PageFiles, size))}, gzipped ${kib(sum(PageFiles, gzipped))}`);
for (const program of programs) {
  const files = [`${program}.wasm`, `${program}.js`, ...PageFiles];
  console.log(`${program}: wasm ${kib(size(files[0]))} + js ${kib(size(files[1]))} + page = ` +
    `${kib(sum(files, size))}, gzipped ${kib(sum(files, gzipped))}`);
}

const site = await serveSite();
const browser = await launchBrowser();

async function coldLoad(query, ready) {
  const context = await browser.createBrowserContext();
  const tab = await context.newPage();
  await tab.setCacheEnabled(false);
  await tab.goto(`${site.url}${query}`);
  const ms = await tab.waitForFunction(ready).then((handle) => handle.jsonValue());
  await context.close();
  return ms;
}

const times = Object.fromEntries(['baseline', ...programs].map((name) => [name, []]));
for (let round = 0; round < rounds; round += 1) {
  // The bare page: its own files loaded and parsed, no program.
  times.baseline.push(await coldLoad('style.css', () => performance.now()));
  for (const program of programs) {
    times[program].push(await coldLoad(`?program=${program}`, () => rasterlab.run?.firstPictureAt));
  }
}
await browser.close();
site.server.close();

console.log(`time to first picture, cold, median of ${rounds} (interleaved):`);
const base = median(times.baseline);
console.log(`  baseline (a bare file): ${base.toFixed(0)} ms`);
for (const program of programs) {
  const value = median(times[program]);
  const verdict = value <= 1000 ? 'within' : 'OVER';
  console.log(`  ${program}: ${value.toFixed(0)} ms (${verdict} the 1 s budget; ${(value / base).toFixed(1)}x the baseline)`);
}
