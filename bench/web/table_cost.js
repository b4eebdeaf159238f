// What the step table costs a run on the page: lines and circles run from
// start to end in headless Chromium (every wait answered at once, the pace
// unlimited), with the table written (RASTERLAB_TABLE, as the page writes it
// for its Steps download) and without, interleaved, medians reported. Run
// it on two cores:
//
//   taskset -c 0,1 node bench/web/table_cost.js [rounds] [SITE_DIR]

import { serve, siteHandler } from '../../site/tools/serve.mjs';
import { buildOf, launchBrowser, siteDir } from '../../tests/web/harness.js';

const rounds = Number(process.argv[2] ?? 9);
const dir = process.argv[3] ?? siteDir;
const build = buildOf(dir);
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const { server, url } = await serve(dir, { handler: siteHandler(dir) });
const browser = await launchBrowser();
const page = await browser.newPage();
await page.goto(`${url}?program=pie`);
await page.waitForFunction(() => window.rasterlab?.run?.phase === 'waiting');

// One whole run in this page, its own canvas, in milliseconds.
function runOnce(program, table) {
  return page.evaluate(async (name, withTable, id) => {
    const {
      Screen, EditKey, editKeyEvent, startProgram, TablePath,
    } = await import(`./${id}/app.js`);
    const { factory, module } = window.rasterlabBoot.load(name);
    const [create, compiled] = await Promise.all([factory, module]);
    const canvas = document.createElement('canvas');
    document.body.append(canvas);
    const screen = new Screen(canvas, { onWait: () => screen.push(editKeyEvent(EditKey.Enter)) });
    const started = performance.now();
    await new Promise((resolve) => {
      startProgram(create, {
        module: compiled, screen, environment: withTable ? { RASTERLAB_TABLE: TablePath } : {},
        onExit: resolve,
      });
    });
    screen.detach();
    canvas.remove();
    return performance.now() - started;
  }, program, table, build);
}

const times = {};
for (let round = 0; round < rounds; round += 1) {
  for (const program of ['lines', 'circles']) {
    for (const table of [false, true]) {
      const key = `${program} ${table ? 'with' : 'without'} the table`;
      (times[key] ??= []).push(await runOnce(program, table));
    }
  }
}
await browser.close();
server.close();
console.log(`a whole run, median of ${rounds} (interleaved):`);
for (const program of ['lines', 'circles']) {
  const without = median(times[`${program} without the table`]);
  const withTable = median(times[`${program} with the table`]);
  console.log(`  ${program}: ${without.toFixed(0)} ms without the table, ${withTable.toFixed(0)} ms with it `
    + `(${(withTable / without).toFixed(2)}x)`);
}
