// The page's half of watching: its keys, buttons, mouse, wheel and touches
// reach the watched session, its frames reach the canvas, and a recording
// is offered as a download. (What the session does with them, its pace and
// pauses among it, is tested once, through the tests' own backend.)

import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import {
  assertSamePicture, differingPixels, frame, nativeSnapshots, picture, useBrowser, waitForWait,
} from './harness.js';

const chromium = useBrowser();
const openPage = (query, viewport) => chromium.openPage(query, viewport);

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Does what action does, then waits until the page has shown a new frame:
// the program has taken the event.
async function withFrame(page, action) {
  const frames = await page.evaluate(() => rasterlab.run.screen.frames);
  await action();
  await page.waitForFunction((n) => rasterlab.run.screen.frames > n, {}, frames);
}

async function canvasPoint(page, fx, fy) {
  const box = await page.$eval('#screen', (canvas) => {
    const { x, y, width, height } = canvas.getBoundingClientRect();
    return { x, y, width, height };
  });
  return { x: box.x + box.width * fx, y: box.y + box.height * fy };
}

test('the Pause button holds the program and the Right key lets its calls through', async () => {
  const [first, second] = await nativeSnapshots('circles');
  const page = await openPage('program=circles');
  await waitForWait(page, 1);
  await withFrame(page, () => page.click('#watch [data-control="Pause"]'));
  // The key goes to the picture, which the Pause button handed the focus back to.
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => rasterlab.run.phase === 'running');
  // Paused, the program holds after its first call (a pixel of the circle)
  // and draws on only as each Right lets one more call through.
  const held = await picture(page);
  assert.ok(differingPixels(held, first).count <= 1, 'held after its first call');
  let shown = held;
  for (let i = 0; i < 20 && differingPixels(shown, held).count === 0; i += 1) {
    await withFrame(page, () => page.keyboard.press('ArrowRight'));
    shown = await picture(page);
  }
  assert.ok(differingPixels(shown, held).count > 0, 'a call drew');
  assert.ok(differingPixels(shown, second).count > 0, 'not the whole picture');
  // Going on at full speed, it reaches its second wait with the native picture.
  await page.keyboard.press('F5');
  await waitForWait(page, 2);
  assertSamePicture(await picture(page), second, 'the second picture, drawn at last');
  await page.close();
});

test('looking back at a wait shows an earlier picture, and End comes back to the live one', async () => {
  const page = await openPage('program=lines');
  await waitForWait(page, 1);
  const live = await frame(page);
  await withFrame(page, () => page.keyboard.press('Home'));
  const start = await frame(page);
  assert.ok(differingPixels(start, live).count > 0, 'the start of the picture differs from its end');
  // The program's own screen is untouched by looking back.
  assertSamePicture(await picture(page), (await nativeSnapshots('lines'))[0], 'the screen itself');
  await withFrame(page, () => page.keyboard.press('End'));
  // The info line stays up once shown; only the picture above it is compared.
  const back = await frame(page);
  const rows = Math.floor(back.height * 0.9);
  const crop = (image) => ({ ...image, height: rows, data: image.data.subarray(0, rows * image.width * 4) });
  assertSamePicture(crop(back), crop(live), 'the live picture again');
  await page.close();
});

test('the magnifier follows the mouse wheel and the info line follows a touch', async () => {
  const page = await openPage('program=pie');
  await waitForWait(page, 1);
  const plain = await frame(page);
  const centre = await canvasPoint(page, 0.5, 0.5);
  await page.mouse.move(centre.x, centre.y);
  await withFrame(page, () => page.mouse.wheel({ deltaY: -100 }));
  const zoomed = await frame(page);
  assert.ok(differingPixels(zoomed, plain).count > 1000, 'the wheel opens the magnifier');
  await withFrame(page, () => page.click('#watch [data-control="Magnifier"]'));
  await withFrame(page, () => page.click('#watch [data-control="InfoLine"]'));
  const infoLine = () => page.$eval('.panel-info p:last-child', (line) => line.textContent);
  const at = async (fx, fy) => {
    const point = await canvasPoint(page, fx, fy);
    const before = await infoLine();
    await page.touchscreen.tap(point.x, point.y);
    await page.waitForFunction((text) => document.querySelector('.panel-info p:last-child')
      ?.textContent !== text, {}, before);
    return infoLine();
  };
  // pie's centre is (319,239): a finger there points at a pixel near it.
  assert.match(await at(0.5, 0.5), /\(3[0-3]\d,2[2-5]\d\) \d+ [A-Za-z]+/);
  assert.match(await at(0.1, 0.1), /\(6[0-9],4[0-9]\) 0 Black/, 'the info line names the pixel under the finger');
  await page.close();
});

test('Record, Enter and Stop recording download the run as a GIF', async () => {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'rasterlab-downloads-'));
  const page = await openPage('program=lines');
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await waitForWait(page, 1);
  await page.click('#record');
  assert.equal(await page.$eval('#record', (button) => button.getAttribute('aria-pressed')), 'true');
  await page.focus('#screen');
  await page.keyboard.press('Enter');
  await waitForWait(page, 2);
  await page.click('#record');
  const file = path.join(downloads, 'lines-1.gif');
  for (let i = 0; i < 200 && !fs.existsSync(file); i += 1) {
    await pause(50);
  }
  const gif = fs.readFileSync(file);
  assert.equal(gif.subarray(0, 6).toString('latin1'), 'GIF89a');
  assert.equal(gif[gif.length - 1], 0x3b, 'the file is whole: it ends with the GIF trailer');
  fs.rmSync(downloads, { recursive: true, force: true });
  await page.close();
});

test('beside the picture: the info line with the routine\'s values, and its table on F9 and the buttons', async () => {
  const pie = await openPage('program=pie');
  await waitForWait(pie, 1);
  assert.equal(await pie.$eval('#table-controls', (span) => span.hidden), true,
    'pie watches no routine: no table buttons');
  await pie.close();

  const page = await openPage('program=lines');
  await waitForWait(page, 1);
  assert.equal(await page.$eval('#table-controls', (span) => span.hidden), false);
  await page.focus('#screen');
  await withFrame(page, () => page.keyboard.press('F2'));
  // Back from the prompt's Write to the last pixels of the step-by-step line.
  for (let i = 0; i < 8; i += 1) {
    await withFrame(page, () => page.keyboard.press('ArrowLeft'));
  }
  const info = await page.$$eval('.panel-info p', (lines) => lines.map((line) => line.textContent));
  assert.equal(info.length, 2, 'a PutPixel of StepLine: its values, then the info line');
  assert.match(info[0], /^StepLine#8 StepX=\d+ Slope=-?[\d.]+ Intercept=-?[\d.]+ exact_y=/);
  assert.match(info[1], /^step \d+ of \d+ · PutPixel\(\d+,\d+,15\)/);

  const beforeTable = await frame(page);
  await withFrame(page, () => page.keyboard.press('F9'));
  const table = () => page.$eval('.panel-table', (panel) => ({
    title: panel.querySelector('h3').textContent,
    columns: [...panel.querySelectorAll('th')].map((cell) => cell.textContent),
    rows: panel.querySelectorAll('tbody tr').length,
    shown: panel.querySelector('tr[aria-current="true"]')?.firstElementChild.textContent ?? null,
  }));
  const first = await table();
  assert.match(first.title, /^StepLine call 8: \(\d+,\d+\) to \(\d+,\d+\), page \d+ of \d+$/);
  assert.deepEqual(first.columns.slice(0, 4), ['step', 'x', 'y', 'c']);
  assert.ok(first.rows > 0 && first.shown !== null, 'the step shown is the highlighted row');
  assert.equal(await page.$eval('[data-control="TableView"]', (button) => button.getAttribute('aria-pressed')), 'true');
  assertSamePicture(await frame(page), beforeTable, 'the table is not drawn into the picture');
  await withFrame(page, () => page.click('#watch [data-control="TableView"]'));
  assert.equal(await page.$('.panel-table'), null, 'the Table button hides it again');
  assert.deepEqual(page.errors, []);
  await page.close();
});
