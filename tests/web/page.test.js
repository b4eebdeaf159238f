// The page around the programs: how a run ends, the downloads it offers,
// the sharp scaling of the picture, and what it keeps to itself.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { PNG } from 'pngjs';

import { nativeSnapshots, useBrowser } from './harness.js';

const chromium = useBrowser();
const openPage = (query, viewport) => chromium.openPage(query, viewport);

test('what main returns after a wait is the exit code of the run', async () => {
  const page = await openPage('program=pie');
  const code = await page.evaluate(async () => {
    const {
      Screen, EditKey, editKeyEvent, startProgram,
    } = await import(`./${rasterlab.build}/app.js`);
    const { default: create } = await import('./probes/exit_after_wait.js');
    const screen = new Screen(document.createElement('canvas'), {
      onWait: () => screen.push(editKeyEvent(EditKey.Enter)),
    });
    return new Promise((resolve) => {
      startProgram(create, { screen, onExit: resolve });
    });
  });
  assert.equal(code, 3);
  await page.close();
});

test('Screenshot downloads the screen as a PNG of the program\'s own size', async () => {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'rasterlab-downloads-'));
  const page = await openPage('program=lines');
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.waitForFunction(() => rasterlab.run?.phase === 'waiting');
  await page.click('#screenshot');
  const file = path.join(downloads, 'lines-1.png');
  for (let i = 0; i < 200 && !fs.existsSync(file); i += 1) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  const shot = PNG.sync.read(fs.readFileSync(file));
  const [expected] = await nativeSnapshots('lines');
  assert.equal(`${shot.width}x${shot.height}`, '640x350');
  assert.ok(shot.data.equals(expected.data), 'the screenshot shows what the native snapshot shows');
  fs.rmSync(downloads, { recursive: true, force: true });
  await page.close();
});

test('the frame is the screen enlarged by whole factors, sharp, then fitted to the 4:3 canvas', async () => {
  for (const [program, viewport] of [['pie', { width: 1100, height: 900 }], ['lines', { width: 1500, height: 1300 }]]) {
    const page = await openPage(`program=${program}`, viewport);
    await page.waitForFunction(() => rasterlab.run?.phase === 'waiting');
    // The presentation layer takes the new size at its next frame.
    await page.waitForFunction(() => {
      const { frame } = rasterlab.run.screen.picture;
      const wanted = rasterlab.run.screen.frameSize;
      return frame.width === wanted?.width && frame.height === wanted?.height;
    });
    const result = await page.evaluate(() => {
      const { canvas, frame } = rasterlab.run.screen.picture;
      const screen = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const shown = frame.getContext('2d').getImageData(0, 0, frame.width, frame.height).data;
      const fx = frame.width / canvas.width;
      const fy = frame.height / canvas.height;
      let differing = 0;
      for (let y = 0; y < frame.height; y += 1) {
        for (let x = 0; x < frame.width; x += 1) {
          const from = (Math.floor(y / fy) * canvas.width + Math.floor(x / fx)) * 4;
          const to = (y * frame.width + x) * 4;
          for (let c = 0; c < 4; c += 1) {
            differing += screen[from + c] === shown[to + c] ? 0 : 1;
          }
        }
      }
      const box = document.getElementById('screen');
      return {
        fx, fy, differing,
        // The next whole factor would not fit the canvas.
        largest: frame.width + canvas.width > box.width && frame.height + canvas.height > box.height,
        shape: box.getBoundingClientRect().width / box.getBoundingClientRect().height,
      };
    });
    assert.ok(Number.isInteger(result.fx) && Number.isInteger(result.fy), `factors ${result.fx}, ${result.fy}`);
    assert.equal(result.differing, 0, `${program}: each screen pixel is a sharp ${result.fx}x${result.fy} block`);
    assert.ok(result.largest, `${program}: as large as whole factors go inside the canvas`);
    assert.ok(Math.abs(result.shape - 4 / 3) < 0.01, `the canvas is 4:3, not ${result.shape}`);
    await page.close();
  }
});

test('on a phone the page fits its width; held sideways the picture takes the height and Enter is on screen', async () => {
  for (const [width, height] of [[375, 667], [667, 375], [360, 640]]) {
    const page = await openPage('program=lines', {
      width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
    });
    await page.waitForFunction(() => rasterlab.run?.phase === 'waiting');
    const layout = await page.evaluate(() => {
      const box = (selector) => document.querySelector(selector).getBoundingClientRect().toJSON();
      const enter = box('[data-key="Enter"]');
      return {
        pageWidth: document.documentElement.scrollWidth,
        picture: box('#screen'),
        enterOnScreen: enter.top >= 0 && enter.bottom <= innerHeight && enter.right <= innerWidth,
      };
    });
    const what = `${width}x${height}`;
    assert.ok(layout.pageWidth <= width, `${what}: the page is ${layout.pageWidth} px wide`);
    if (width > height) {
      assert.ok(Math.abs(layout.picture.height - height) < 1, `${what}: the picture is ${layout.picture.height} px tall`);
      assert.ok(layout.enterOnScreen, `${what}: Enter is on screen`);
    } else {
      assert.ok(layout.picture.width >= width - 64, `${what}: the picture is ${layout.picture.width} px wide`);
    }
    await page.close();
  }
});

test('the page keeps no cookies and asks no other host', async () => {
  const page = await chromium.browser.newPage();
  const hosts = new Set();
  page.on('request', (request) => hosts.add(new URL(request.url()).host));
  await page.goto(`${chromium.site.url}?program=piestrokes`);
  await page.waitForFunction(() => rasterlab.run?.phase === 'waiting');
  const cookies = await page.cookies();
  assert.deepEqual(cookies, []);
  assert.deepEqual([...hosts].filter((host) => host !== new URL(chromium.site.url).host), []);
  await page.close();
});
