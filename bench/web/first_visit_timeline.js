// Where a first visit's time goes, up to the first picture: each file's
// request and arrival, and the program's own stages (its wasm compiled, its
// module imported, instantiated, main entered, the first picture), for a
// cold load of one program, medians of several. With --trace FILE it also
// writes Chrome's own trace of the last load (open it in chrome://tracing
// or Perfetto). Run it on two cores:
//
//   taskset -c 0,1 node bench/web/first_visit_timeline.js [program] [rounds] [--trace FILE]

import fs from 'node:fs';

import { serve, siteHandler } from '../../site/tools/serve.mjs';
import { launchBrowser, programs, siteDir } from '../../tests/web/harness.js';

const args = process.argv.slice(2);
const traceAt = args.indexOf('--trace');
const traceFile = traceAt >= 0 ? args.splice(traceAt, 2)[1] : null;
const program = args[0] ?? programs[0];
const rounds = Number(args[1] ?? 9);
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Marks the stages as the page reaches them, from the browser's own calls.
function watchStages() {
  const marks = {};
  window.rasterlabStages = marks;
  const mark = (name) => {
    marks[name] ??= performance.now();
  };
  const { compileStreaming, compile, instantiate } = WebAssembly;
  WebAssembly.compileStreaming = (...a) => compileStreaming(...a).then((m) => (mark('compiled'), m));
  WebAssembly.compile = (...a) => compile(...a).then((m) => (mark('compiled'), m));
  WebAssembly.instantiate = (...a) => {
    mark('instantiate called');
    return instantiate(...a).then((i) => (mark('instantiated'), i));
  };
  document.addEventListener('DOMContentLoaded', () => mark('DOMContentLoaded'));
  const poll = () => {
    if (window.rasterlab && !marks['app ready']) {
      mark('app ready');
    }
    if (window.rasterlab?.run?.phase === 'running') {
      mark('run started');
    }
    if (window.rasterlab?.run?.firstPictureAt) {
      marks['first picture'] = window.rasterlab.run.firstPictureAt;
      return;
    }
    requestAnimationFrame(poll);
  };
  poll();
}

const { server, url } = await serve(siteDir, { handler: siteHandler(siteDir) });
const browser = await launchBrowser();
const samples = [];
for (let round = 0; round < rounds; round += 1) {
  const context = await browser.createBrowserContext();
  const tab = await context.newPage();
  await tab.evaluateOnNewDocument(watchStages);
  const tracing = traceFile && round === rounds - 1;
  if (tracing) {
    await tab.tracing.start({
      path: traceFile,
      categories: ['devtools.timeline', 'v8', 'v8.wasm', 'disabled-by-default-v8.wasm', 'loading', 'blink',
        'netlog', 'disabled-by-default-devtools.timeline'],
    });
  }
  await tab.goto(`${url}?program=${program}`);
  await tab.waitForFunction(() => window.rasterlab?.run?.firstPictureAt);
  if (tracing) {
    await tab.tracing.stop();
  }
  samples.push(await tab.evaluate(() => {
    const events = { ...window.rasterlabStages };
    for (const entry of performance.getEntriesByType('resource')) {
      const name = entry.name.split('/').pop();
      events[`${name} requested`] = entry.startTime;
      events[`${name} first byte`] = entry.responseStart;
      events[`${name} arrived`] = entry.responseEnd;
    }
    const navigation = performance.getEntriesByType('navigation')[0];
    events['page first byte'] = navigation.responseStart;
    events['page arrived'] = navigation.responseEnd;
    return events;
  }));
  await context.close();
}
await browser.close();
server.close();

const names = [...new Set(samples.flatMap((sample) => Object.keys(sample)))];
const rows = names.map((name) => [name, median(samples.filter((s) => name in s).map((s) => s[name]))])
  .sort((a, b) => a[1] - b[1]);
console.log(`${program}, cold first visit, median of ${rounds} (ms since navigation):`);
for (const [name, ms] of rows) {
  console.log(`  ${ms.toFixed(1).padStart(7)}  ${name}`);
}
