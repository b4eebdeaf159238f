// The page's Practice choice: the practice program in the browser, its
// picture the native program's on the same inputs; an end point dragged
// with the mouse drawn again at once; inputs typed into the page's form
// refused with their reason; and the next pixel predicted with a finger,
// in a phone's emulation, the right pick taken and a wrong one refused.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { PNG } from 'pngjs';

import { assertSamePicture, hostBin, picture, useBrowser, waitForWait } from './harness.js';

const chromium = useBrowser();

// The native practice program's picture at its wait, on these arguments.
async function nativePicture(args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rasterlab-practice-'));
  const child = execFile(path.join(hostBin, 'practice'), [...args, '--headless'], {
    env: { ...process.env, RASTERLAB_SNAPSHOTS: dir, LC_ALL: 'C.UTF-8' },
  });
  child.stdin.end('\n');
  const code = await new Promise((resolve) => child.on('exit', resolve));
  assert.equal(code, 0, `practice ${args.join(' ')}`);
  const png = PNG.sync.read(fs.readFileSync(path.join(dir, 'practice-1.png')));
  fs.rmSync(dir, { recursive: true, force: true });
  return { width: png.width, height: png.height, data: png.data };
}

function openPractice(args, viewport) {
  return chromium.openPage(`program=practice&args=${encodeURIComponent(args)}`, viewport);
}

// Where picture pixel (x, y)'s centre lies on the page, as the view shows it.
function pixelOnPage(page, x, y) {
  return page.evaluate((px, py) => {
    const [ox, oy, sx, sy] = rasterlab.practice.view.split(' ').map(Number);
    const box = document.getElementById('screen').getBoundingClientRect();
    const { frame } = rasterlab.run.screen.picture;
    return {
      x: box.left + ((ox + (px + 0.5) * sx) * box.width) / frame.width,
      y: box.top + ((oy + (py + 0.5) * sy) * box.height) / frame.height,
    };
  }, x, y);
}

const said = (page, name) => page.evaluate((key) => rasterlab.practice[key], name);

test('a dragged end point is drawn again at once, as the native program draws it', async () => {
  const page = await openPractice('BresenhamLine 10 10 30 18');
  await waitForWait(page, 1);
  assertSamePicture(await picture(page), await nativePicture(['BresenhamLine', '10', '10', '30', '18']),
    'the first drawing');
  const from = await pixelOnPage(page, 30, 18);
  const to = await pixelOnPage(page, 34, 21);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move((from.x + to.x) / 2, (from.y + to.y) / 2, { steps: 3 });
  await page.mouse.move(to.x, to.y, { steps: 3 });
  await page.mouse.up();
  await page.waitForFunction(() => rasterlab.practice.inputs === '10 10 34 21');
  await page.waitForFunction(() => rasterlab.run.phase === 'waiting'
    && document.querySelector('#practice input[name="BresenhamX2"]').value === '34');
  // The last drawing is done once the view's inputs stay put at a wait.
  assertSamePicture(await picture(page), await nativePicture(['BresenhamLine', '10', '10', '34', '21']),
    'the dragged segment');
  await page.close();
});

test('inputs typed into the form are refused with their reason, or drawn', async () => {
  const page = await openPractice('MidpointCircle 20 100 100');
  await waitForWait(page, 1);
  const radius = await page.$('#practice input[name="Radius"]');
  await radius.click({ clickCount: 3 });
  await radius.type('150');
  await page.click('#practice button[type="submit"]');
  await page.waitForFunction(() => rasterlab.practice.tone === 'refused');
  assert.match(await said(page, 'message'),
    /the circle of radius 150 around \(100, 100\) leaves the 640x350 screen/);
  assert.match(await page.$eval('.practice-message', (p) => p.textContent), /leaves the 640x350/);
  assert.equal(await said(page, 'inputs'), '20 100 100', 'the drawing stays');
  await radius.click({ clickCount: 3 });
  await radius.type('30');
  await page.click('#practice button[type="submit"]');
  await page.waitForFunction(() => rasterlab.practice.inputs === '30 100 100'
    && rasterlab.run.phase === 'waiting');
  assertSamePicture(await picture(page), await nativePicture(['MidpointCircle', '30', '100', '100']),
    'the circle typed');
  await page.close();
});

test('on a phone, a tap picks the next pixel: the right one is taken, a wrong one refused',
  async () => {
    const phone = { width: 412, height: 915, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
    // (10,10), (11,10), (12,10): three PutPixels, three picks.
    const page = await openPractice('BresenhamLine 10 10 12 10 --predict', phone);
    const tapAt = async (x, y) => {
      await page.waitForFunction(() => rasterlab.practice?.asking === '1');
      const asked = Number(await said(page, 'asked'));
      const point = await pixelOnPage(page, x, y);
      await page.touchscreen.tap(point.x, point.y);
      await page.waitForFunction((n) => Number(rasterlab.practice.asked) === n + 1, {}, asked);
    };
    await tapAt(10, 10);
    assert.equal(await said(page, 'tone'), 'right');
    await tapAt(11, 11);
    assert.equal(await said(page, 'tone'), 'wrong');
    assert.match(await said(page, 'message'), /Wrong: not \(11,11\) but \(11,10\)/);
    await tapAt(12, 10);
    await waitForWait(page, 1);
    assert.equal(await said(page, 'right'), '2');
    assert.match(await said(page, 'message'), /2 of 3 right first time/);
    await page.close();
  });
