// One program's first picture from two or more builds of the site, loaded
// cold in turn round after round (interleaved, so that the machine's load
// falls on each alike), medians reported with their ratio to the first:
// a before and after, or -O3 against -Os. Counted when the program hands
// the picture over and when it is on the screen (first_paint.js). Run it
// on two cores:
//
//   taskset -c 0,1 node bench/web/compare_sites.js PROGRAM ROUNDS SITE_DIR SITE_DIR...

import { serve, siteHandler } from '../../site/tools/serve.mjs';
import { launchBrowser } from '../../tests/web/harness.js';
import { watchFirstPaint } from './first_paint.js';

const [program, rounds, ...dirs] = process.argv.slice(2);
if (!program || !(Number(rounds) > 0) || dirs.length < 2) {
  console.error('usage: compare_sites.js PROGRAM ROUNDS SITE_DIR SITE_DIR...');
  process.exit(2);
}
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const sites = await Promise.all(dirs.map((dir) => serve(dir, { handler: siteHandler(dir) })));
const browser = await launchBrowser();
const handedOver = dirs.map(() => []);
const painted = dirs.map(() => []);
for (let round = 0; round < Number(rounds); round += 1) {
  for (const [i, { url }] of sites.entries()) {
    const context = await browser.createBrowserContext();
    const tab = await context.newPage();
    await tab.evaluateOnNewDocument(watchFirstPaint);
    await tab.goto(`${url}?program=${program}`);
    const [put, paint] = await tab.waitForFunction(() => window.firstPaintAt
      && window.rasterlab?.run?.firstPictureAt && [window.rasterlab.run.firstPictureAt, window.firstPaintAt])
      .then((handle) => handle.jsonValue());
    handedOver[i].push(put);
    painted[i].push(paint);
    await context.close();
  }
}
await browser.close();
sites.forEach(({ server }) => server.close());

console.log(`${program}: first picture, cold, median of ${rounds} (interleaved)`);
for (const [i, dir] of dirs.entries()) {
  const ratio = (times) => (median(times[i]) / median(times[0])).toFixed(2);
  console.log(`  on the screen ${median(painted[i]).toFixed(0)} ms (${ratio(painted)}x), handed over `
    + `${median(handedOver[i]).toFixed(0)} ms (${ratio(handedOver)}x): ${dir}`);
}
