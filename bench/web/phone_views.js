// Screenshots of the page on a phone, upright (375x667) and held sideways
// (667x375), at lines' first wait with the step table open (upright the
// whole page, sideways what is on screen), as
// docs/phone-*.png show it. After ./rasterlab web:
//
//   node bench/web/phone_views.js [OUT_DIR]

import path from 'node:path';

import { launchBrowser, serveSite, stopServing, waitForWait } from '../../tests/web/harness.js';

const out = process.argv[2] ?? 'docs';
const views = [
  { name: 'phone-upright', width: 375, height: 667 },
  { name: 'phone-sideways', width: 667, height: 375 },
];

const site = await serveSite();
const browser = await launchBrowser();
for (const view of views) {
  const page = await browser.newPage();
  await page.setViewport({
    width: view.width, height: view.height, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  await page.goto(`${site.url}?program=lines`);
  await waitForWait(page, 1);
  await page.focus('#screen');
  await page.keyboard.press('F9');
  await page.waitForFunction(() => document.querySelector('#panels table') !== null);
  await page.screenshot({ path: path.join(out, `${view.name}.png`), fullPage: view.width < view.height });
  await page.close();
}
await browser.close();
await stopServing(site);
