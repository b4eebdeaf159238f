// axe-core over the page in every state a run goes through (loading,
// running, paused, waiting with its text beside the picture, ended, failed)
// for each program, on a desktop and on a phone: no violation anywhere.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { describe, test } from 'node:test';

import { programs, serveSite, useBrowser, waitForEnd, waitForWait } from './harness.js';

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const chromium = useBrowser();

const Widths = {
  desktop: { width: 1280, height: 900 },
  phone: { width: 375, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
};

async function assertNoViolations(page, what) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) {
    await page.evaluate(axeSource);
  }
  const violations = await page.evaluate(async () => (await window.axe.run(document)).violations
    .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((node) => node.target.join(' ')).join(', ')}`));
  assert.deepEqual(violations, [], `${what}: ${violations.join('; ')}`);
}

// A host whose programs' wasm comes when release() is called (the page is
// loading meanwhile), or never (refused: the page has failed), or at once.
async function host(mode = 'serve') {
  let release = null;
  const held = new Promise((resolve) => {
    release = resolve;
  });
  const site = await serveSite({
    handler: (request, response) => {
      if (mode === 'serve' || !request.url.endsWith('.wasm')) {
        return false;
      }
      if (mode === 'refuse') {
        response.writeHead(404).end();
        return true;
      }
      held.then(() => {
        mode = 'serve';
        site.server.emit('request', request, response);
      });
      return true;
    },
  });
  return { site, release };
}

async function open(site, query, viewport) {
  const page = await chromium.browser.newPage();
  await page.setViewport(viewport);
  await page.goto(`${site.url}?${query}`);
  return page;
}

const watched = (program) => program === 'lines' || program === 'circles';

describe('axe finds nothing', () => {
  for (const [width, viewport] of Object.entries(Widths)) {
    for (const program of programs) {
      test(`${program}, ${width}`, async () => {
        const loading = await host('hold');
        const slow = await open(loading.site, `program=${program}&speed=4`, viewport);
        await assertNoViolations(slow, 'loading');
        loading.release();
        await slow.waitForFunction(() => rasterlab.run?.phase === 'running' && rasterlab.run.screen.frames > 1);
        await assertNoViolations(slow, 'running');
        await slow.focus('#screen');
        await slow.keyboard.press('F5');
        await slow.waitForFunction(() => /is paused/.test(document.getElementById('status').textContent));
        await assertNoViolations(slow, 'paused, the info line beside the picture');
        await slow.keyboard.press('F1');
        await slow.waitForSelector('.panel-help');
        await assertNoViolations(slow, 'paused, with the help');
        await slow.close();
        loading.site.server.close();

        const { site } = await host();
        const page = await open(site, `program=${program}`, viewport);
        await waitForWait(page, 1);
        await assertNoViolations(page, 'waiting');
        await page.keyboard.press('F2');
        if (watched(program)) {
          await page.keyboard.press('ArrowLeft');
          await page.keyboard.press('ArrowLeft');
          await page.keyboard.press('F9');
          await page.waitForSelector('.panel-table');
        }
        await page.waitForSelector('.panel-info');
        await assertNoViolations(page, 'waiting, its text beside the picture');
        await page.keyboard.press('End');
        await page.keyboard.down('Control');
        await page.keyboard.press('KeyC');
        await page.keyboard.up('Control');
        await waitForEnd(page);
        await assertNoViolations(page, 'ended');
        await page.close();

        site.server.close();

        const refusing = await host('refuse');
        const failed = await open(refusing.site, `program=${program}`, viewport);
        await failed.waitForFunction(() => document.body.dataset.phase === 'failed');
        await assertNoViolations(failed, 'failed');
        await failed.close();
        refusing.site.server.close();
      });
    }
  }

  for (const [width, viewport] of Object.entries(Widths)) {
    test(`practice, ${width}: its form beside the picture, and predicting`, async () => {
      const { site } = await host();
      const page = await open(site, `program=practice&args=${encodeURIComponent('BresenhamLine 10 10 30 18')}`, viewport);
      await waitForWait(page, 1);
      await page.waitForSelector('#practice:not([hidden])');
      await assertNoViolations(page, 'practice, waiting');
      await page.click('#practice button[aria-pressed]');
      await page.waitForFunction(() => rasterlab.practice.predict === '1');
      await assertNoViolations(page, 'practice, predicting');
      await page.close();
      site.server.close();
    });
  }

  test('pie without a graphics adapter: its text screen', async () => {
    const { site } = await host();
    for (const viewport of Object.values(Widths)) {
      const page = await open(site, 'program=pie&display=none', viewport);
      await waitForEnd(page);
      await assertNoViolations(page, 'the text screen');
      await page.close();
    }
    site.server.close();
  });
});
