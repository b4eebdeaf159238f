// The page's own text and state: the step table and the comparison as CSV
// files, the same as the native programs write them; the echo of typing
// announced; the status and the toggles saying paused, waiting and ended;
// the function keys the lab's wherever the focus is; no page error on any
// way out of a run.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';

import { hostBin, useBrowser, waitForEnd, waitForWait } from './harness.js';

const chromium = useBrowser();
const openPage = (query, viewport) => chromium.openPage(query, viewport);

// What the native program writes when every wait is answered with Enter.
async function nativeFiles(program, waits) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `rasterlab-${program}-`));
  const table = path.join(dir, 'table.csv');
  const compare = path.join(dir, 'compare.md');
  const child = execFile(path.join(hostBin, program), {
    env: {
      ...process.env, RASTERLAB_DISPLAY: 'headless', RASTERLAB_TABLE: table,
      RASTERLAB_COMPARE: compare, LC_ALL: 'C.UTF-8',
    },
  });
  child.stdin.end('\n'.repeat(waits));
  await new Promise((resolve) => child.on('exit', resolve));
  const files = { table: fs.readFileSync(table, 'utf8'), compare: fs.readFileSync(compare, 'utf8') };
  fs.rmSync(dir, { recursive: true, force: true });
  return files;
}

// A download the page offers, once the browser has written it whole.
async function downloaded(page, click, name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rasterlab-downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir, eventsEnabled: true });
  const done = new Promise((resolve) => {
    session.on('Browser.downloadProgress', (event) => {
      if (event.state === 'completed') {
        resolve();
      }
    });
  });
  await click();
  await done;
  const text = fs.readFileSync(path.join(dir, name), 'utf8');
  fs.rmSync(dir, { recursive: true, force: true });
  return text;
}

// circles' exact points come from Sin and Cos, whose last bit the
// browser's C library and the native one may round apart: those cells agree
// to a few units in the last place, every other is the same text.
function assertSameTable(actual, expected) {
  const rows = (text) => text.split('\n').map((line) => line.split(','));
  const [got, want] = [rows(actual), rows(expected)];
  assert.equal(got.length, want.length);
  let apart = 0;
  for (let r = 0; r < want.length; r += 1) {
    assert.equal(got[r].length, want[r].length, `row ${r}`);
    for (let c = 0; c < want[r].length; c += 1) {
      if (got[r][c] !== want[r][c]) {
        const [a, b] = [Number(got[r][c]), Number(want[r][c])];
        assert.ok(Math.abs(a - b) <= 4 * Number.EPSILON * Math.abs(b),
          `row ${r}, column ${c}: ${got[r][c]} against ${want[r][c]}`);
        apart += 1;
      }
    }
  }
  assert.ok(apart < want.length, `${apart} cells a last digit apart`);
}

describe('the tables as CSV files', () => {
  for (const [program, waits] of [['lines', 3], ['circles', 2]]) {
    test(`${program}: the steps as RASTERLAB_TABLE writes them, the comparison as RASTERLAB_COMPARE's rows`, async () => {
      const native = await nativeFiles(program, waits);
      const page = await openPage(`program=${program}`);
      for (let k = 1; k <= waits; k += 1) {
        await waitForWait(page, k);
        if (k === 1) {
          // Mid-run, the steps so far: the table's first rows.
          const far = await downloaded(page, () => page.click('#steps-csv'), `${program}-steps.csv`);
          const rows = far.trimEnd().split('\n');
          assert.ok(rows.length > 1, `${rows.length} rows at the first wait`);
          assert.deepEqual(rows.map((row) => row.split(',').length),
            native.table.split('\n').slice(0, rows.length).map((row) => row.split(',').length));
          await page.focus('#screen');
        }
        await page.keyboard.press('Enter');
      }
      await waitForEnd(page);
      const steps = await downloaded(page, () => page.click('#steps-csv'), `${program}-steps.csv`);
      assert.equal(steps.split('\n').length, native.table.split('\n').length, 'one row a step');
      if (program === 'lines') {
        assert.ok(steps === native.table, 'every value written as the native program writes it');
      } else {
        assertSameTable(steps, native.table);
      }

      const comparison = await downloaded(page, () => page.click('#comparison-csv'),
        `${program}-comparison.csv`);
      const csvRows = comparison.trimEnd().split('\r\n').map((line) => line.split(','));
      // The Markdown table's rows, less its alignment line and the notes below it.
      const markdownRows = native.compare.split('\n').filter((line) => line.startsWith('|'))
        .filter((line, i) => i !== 1)
        .map((line) => line.split('|').slice(1, -1).map((cell) => cell.trim()));
      // The shapes hold commas, so compare the cells around them.
      const unquote = (row) => row.join(',').replaceAll('"', '');
      assert.deepEqual(csvRows.map(unquote), markdownRows.map((row) => row.join(',')));
      await page.close();
    });
  }
});

describe('state and keys', () => {
  test('the echo of typing is announced, and ends with the line', async () => {
    const page = await openPage('program=lines');
    await waitForWait(page, 1);
    const echo = () => page.$eval('#echo', (element) => element.textContent);
    assert.equal(await page.$eval('#echo', (element) => element.getAttribute('aria-live')), 'polite');
    await page.keyboard.type('abc');
    await page.waitForFunction(() => document.getElementById('echo').textContent === 'Typed: abc');
    await page.keyboard.press('Backspace');
    await page.waitForFunction(() => document.getElementById('echo').textContent === 'Typed: ab');
    await page.keyboard.press('Enter');
    await waitForWait(page, 2);
    assert.equal(await echo(), '');
    await page.close();
  });

  test('paused at a wait and then after Enter, the status and the buttons say so', async () => {
    const page = await openPage('program=lines');
    await waitForWait(page, 1);
    const pressed = (control) => page.$eval(`[data-control="${control}"]`,
      (button) => button.getAttribute('aria-pressed'));
    const status = () => page.$eval('#status', (element) => element.textContent);
    await page.keyboard.press('F5');
    await page.waitForFunction(() => /paused/.test(document.getElementById('status').textContent));
    assert.equal(await status(), 'lines waits for Enter · drawing paused');
    assert.equal(await pressed('Pause'), 'true');
    assert.equal(await pressed('InfoLine'), 'true', 'paused, the info line shows by itself');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => /is paused/.test(document.getElementById('status').textContent));
    assert.match(await status(), /^lines is paused/);
    await page.keyboard.press('F3');
    await page.waitForFunction(() => document.querySelector('[data-control="Magnifier"]')
      .getAttribute('aria-pressed') === 'true');
    await page.keyboard.press('F5');
    await waitForWait(page, 2);
    assert.equal(await status(), 'lines waits for Enter');
    assert.equal(await pressed('Pause'), 'false');
    await page.close();
  });

  test('the subtitles and the routine\'s source are the page\'s text too, read out and highlighted', async () => {
    const page = await openPage('program=lines');
    await waitForWait(page, 1);
    const pressed = (control) => page.$eval(`[data-control="${control}"]`,
      (button) => button.getAttribute('aria-pressed'));
    await page.click('[data-control="Subtitles"]');
    await page.waitForFunction(() => document.querySelector('.panel-subtitles p') !== null);
    assert.equal(await pressed('Subtitles'), 'true');
    const subtitles = await page.$$eval('.panel-subtitles p', (lines) => lines.map((line) => line.textContent));
    assert.ok(subtitles.length > 0 && subtitles.every((line) => /^[\x20-\x7e]+$/.test(line)),
      `English lines: ${subtitles}`);
    const captions = await page.$$eval('#captions p', (lines) => lines.map((line) => line.textContent));
    assert.ok(subtitles.every((line) => captions.includes(line)), 'each read out in the live region');

    // The source of the step shown, back among the routine's steps.
    await page.focus('#screen');
    await page.keyboard.down('Shift');
    await page.keyboard.press('F9');
    await page.keyboard.up('Shift');
    await page.waitForFunction(() => document.querySelector('[data-control="SourcePanel"]')
      .getAttribute('aria-pressed') === 'true');
    for (let back = 0; back < 20; back += 1) {
      if (await page.$('.panel-source tr.shown')) {
        break;
      }
      await page.keyboard.press('ArrowLeft');
      await page.waitForFunction((n) => rasterlab.run.view?.looking_back, {}, back);
    }
    await page.waitForSelector('.panel-source tr.shown');
    const shown = await page.$eval('.panel-source tr.shown', (row) => [...row.cells].map((cell) => cell.textContent));
    assert.match(shown[0], /^lines\/.+\.cpp:\d+$/, 'the file and line');
    assert.match(shown[1], /PutPixel/, 'the line that made the step');
    assert.equal(await page.$eval('.panel-source tr.shown', (row) => row.getAttribute('aria-current')), 'true');
    await page.close();
  });

  test('the lab\'s function keys go to the lab, not the browser, wherever the focus is on the page', async () => {
    const page = await openPage('program=pie');
    await waitForWait(page, 1);
    for (const selector of ['[data-control="Slower"]', '#type-in', 'button[data-program="pie"]']) {
      await page.focus(selector);
      const prevented = await page.evaluate(() => {
        const event = new KeyboardEvent('keydown', { key: 'F1', code: 'F1', bubbles: true, cancelable: true });
        return !document.activeElement.dispatchEvent(event);
      });
      assert.ok(prevented, `${selector}: the browser does not get F1`);
      await page.waitForFunction(() => document.querySelector('[data-control="Help"]')
        .getAttribute('aria-pressed') === 'true');
      await page.keyboard.press('F1');
      await page.waitForFunction(() => document.querySelector('[data-control="Help"]')
        .getAttribute('aria-pressed') === 'false');
    }
    // Enter on a focused button is the button's.
    await page.focus('[data-control="InfoLine"]');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelector('[data-control="InfoLine"]')
      .getAttribute('aria-pressed') === 'true');
    assert.equal(await page.evaluate(() => rasterlab.run.phase), 'waiting');
    await page.close();
  });

  describe('no page error on any way out of a run', () => {
    // Each way, the query it starts from, how it leaves, the exit code.
    const ways = [
      ['Ctrl+C at a wait', 'program=pie', 255, async (page) => {
        await waitForWait(page, 1);
        await page.keyboard.down('Control');
        await page.keyboard.press('KeyC');
        await page.keyboard.up('Control');
        await waitForEnd(page);
      }],
      ['the Break button while it draws', 'program=circles&speed=2000', 255, async (page) => {
        await page.waitForFunction(() => rasterlab.run?.phase === 'running' && rasterlab.run.screen.frames > 2);
        await page.click('[data-key="Break"]');
        await waitForEnd(page);
      }],
      ['another program while it draws', 'program=circles&speed=2000', 0, async (page) => {
        await page.waitForFunction(() => rasterlab.run?.phase === 'running' && rasterlab.run.screen.frames > 2);
        await page.click('button[data-program="pie"]');
        await waitForWait(page, 1);
        await page.keyboard.press('Enter');
        await waitForEnd(page);
      }],
      ['Restart after the end', 'program=pie', 0, async (page) => {
        await waitForWait(page, 1);
        await page.click('[data-key="Break"]');
        await waitForEnd(page);
        await page.click('#restart');
        await waitForWait(page, 1);
        await page.keyboard.press('Enter');
        await waitForEnd(page);
      }],
    ];
    for (const [way, query, code, leave] of ways) {
      test(way, async () => {
        const page = await openPage(query);
        await leave(page);
        assert.equal(await page.evaluate(() => rasterlab.run.exitCode), code);
        assert.deepEqual(page.errors, []);
        await page.close();
      });
    }
  });
});
