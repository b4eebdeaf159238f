// Real keys, as a keyboard sends them to a browser on a desktop: Chromium
// in a window on Xvfb, keys pressed through the X server (xdotool), so that
// the browser's own shortcuts are in play. F5 with a button focused pauses
// the program and does not reload the page.

import assert from 'node:assert/strict';
import { execFile, execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { after, before, test } from 'node:test';

import puppeteer from 'puppeteer-core';

import { BrowserPagesOff, chromiumPath, serveSite, waitForWait } from './harness.js';

const run = promisify(execFile);
const installed = (name) => {
  try {
    execFileSync('sh', ['-c', `command -v ${name}`]);
    return true;
  } catch {
    return false;
  }
};

// Xvfb on a display of its own choosing, ready once it has said which.
function startXvfb() {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x900x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  return new Promise((resolve, reject) => {
    let number = '';
    server.stdio[3].on('data', (chunk) => {
      number += chunk;
      if (number.includes('\n')) {
        resolve({ server, display: `:${number.trim()}` });
      }
    });
    server.on('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)));
  });
}

const usable = installed('Xvfb') && installed('xdotool');
let xvfb = null;
let site = null;
let browser = null;
let profile = null;

before(async () => {
  if (!usable) {
    return;
  }
  xvfb = await startXvfb();
  site = await serveSite();
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rasterlab-headful-'));
  browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: false,
    defaultViewport: null,
    env: { ...process.env, DISPLAY: xvfb.display },
    args: [
      '--no-first-run', '--disable-gpu', '--disable-background-networking', '--disable-sync',
      '--window-position=0,0', '--window-size=1280,900', `--user-data-dir=${profile}`,
      `--disable-features=${BrowserPagesOff}`,
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    ],
  });
});

after(async () => {
  await browser?.close();
  site?.server.close();
  xvfb?.server.kill();
  if (profile) {
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

// Keys through the X server to Chromium's window.
async function press(...keys) {
  const env = { ...process.env, DISPLAY: xvfb.display };
  const { stdout } = await run('xdotool', ['search', '--sync', '--onlyvisible', '--class', 'chromium'], { env });
  const window = stdout.trim().split('\n').pop();
  await run('xdotool', ['windowfocus', '--sync', window], { env });
  await run('xdotool', ['key', '--clearmodifiers', ...keys], { env });
}

test('F5 with a button focused pauses the program, and the page stays', { skip: !usable && 'no Xvfb or xdotool here' }, async () => {
  const [page] = await browser.pages();
  await page.goto(`${site.url}?program=lines`);
  await waitForWait(page, 1);
  await page.evaluate(() => {
    window.stayed = true;
  });
  // From the picture, Tab goes to the first key button.
  await page.bringToFront();
  await page.focus('#screen');
  await press('Tab');
  await page.waitForFunction(() => document.activeElement?.matches('#keys [data-key="Enter"]'));
  await press('F5');
  await page.waitForFunction(() => document.querySelector('[data-control="Pause"]')
    .getAttribute('aria-pressed') === 'true');
  assert.equal(await page.evaluate(() => window.stayed === true && rasterlab.run.number), 1,
    'the same page and the same run');
  assert.match(await page.$eval('#status', (element) => element.textContent), /drawing paused/);
  assert.equal(await page.evaluate(() => document.activeElement.dataset.key), 'Enter',
    'the button keeps the focus');
});
