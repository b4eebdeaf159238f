// What the browser tests share: the site served on the loopback address,
// Debian's Chromium started headless, and the native build's programs run
// headless for the snapshots the page must match.

import assert from 'node:assert/strict';
import { execFile, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';

import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

import { serve, siteHandler } from '../../site/tools/serve.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const root = path.resolve(here, '../..');
export const siteDir = process.env.RASTERLAB_SITE_DIR ?? path.join(root, 'build-web/site');
export const probesDir = process.env.RASTERLAB_PROBES_DIR ?? path.join(root, 'build-web/probes');
export const hostBin = process.env.RASTERLAB_HOST_BIN ?? path.join(root, 'build-web/host/bin');
// The programs' names, as programs.txt lists them.
export const programs = fs.readFileSync(path.join(root, 'programs.txt'), 'utf8')
  .split('\n').filter((line) => /^[a-z]/.test(line)).map((line) => line.split(/\s/)[0]);

// The site as ./rasterlab web serves it (site/tools/serve.mjs), with the
// test-only programs beside it under probes/. handler: another host's
// answers, before the site's.
export async function serveSite({ handler = null, dir = siteDir, port = 0 } = {}) {
  const site = siteHandler(dir);
  const probes = siteHandler(probesDir);
  return serve(dir, {
    port,
    handler: (request, response) => {
      if (handler?.(request, response)) {
        return;
      }
      if (request.url.startsWith('/probes/')) {
        request.url = request.url.slice('/probes'.length);
        probes(request, response);
      } else {
        site(request, response);
      }
    },
  });
}

// The build a site directory's page names.
export function buildOf(dir = siteDir) {
  const page = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
  return /<meta name="rasterlab-build" content="([0-9a-f]{16})">/.exec(page)[1];
}

export function chromiumPath() {
  if (process.env.RASTERLAB_CHROMIUM) {
    return process.env.RASTERLAB_CHROMIUM;
  }
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not on PATH
    }
  }
  throw new Error('no Chromium on PATH: install Debian\'s chromium or set RASTERLAB_CHROMIUM');
}

export const BrowserPagesOff = 'WebUIOmniboxPopup,WebUIOmniboxFullPopup,WebUIOmniboxAimPopup,OmniboxEverywhereComposebox';

export async function launchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rasterlab-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`,
    // The browser's own omnibox pages, which each headless window loads for
    // nothing, taking seconds of a small machine's CPU from the page.
    `--disable-features=${BrowserPagesOff}`,
  ];
  // Chromium refuses to start as root with its sandbox; users are not root.
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');
  }
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), args, headless: true });
  browser.once('disconnected', () => {
    try {
      fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
    } catch {
      // Chromium may still be writing there as it goes; the next boot clears /tmp
    }
  });
  return browser;
}


// The native program's snapshots when every wait is answered with Enter:
// the PNGs decoded to RGBA, in order.
export async function nativeSnapshots(program, input = '\n\n\n\n') {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `rasterlab-${program}-`));
  const child = execFile(path.join(hostBin, program), {
    env: { ...process.env, RASTERLAB_DISPLAY: 'headless', RASTERLAB_SNAPSHOTS: dir, LC_ALL: 'C.UTF-8' },
  });
  child.stdin.end(input);
  await new Promise((resolve) => child.on('exit', resolve));
  const names = fs.readdirSync(dir).filter((name) => name.endsWith('.png'))
    .sort((a, b) => parseInt(a.split('-').pop(), 10) - parseInt(b.split('-').pop(), 10));
  const pictures = names.map((name) => {
    const png = PNG.sync.read(fs.readFileSync(path.join(dir, name)));
    return { width: png.width, height: png.height, data: png.data };
  });
  fs.rmSync(dir, { recursive: true, force: true });
  return pictures;
}

// A new tab on the site with the query given; page errors are kept in
// page.errors.
async function openPage(browser, site, query, viewport = { width: 1100, height: 900 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(`${site.url}?${query}`);
  return page;
}

// The site served and a browser started for the tests of one file: the
// fields are set before the first test, and both go after the last.
export function useBrowser() {
  const session = {
    openPage: (query, viewport) => openPage(session.browser, session.site, query, viewport),
  };
  before(async () => {
    session.site = await serveSite();
    session.browser = await launchBrowser();
  });
  after(async () => {
    await session.browser?.close();
    session.site?.server.close();
  });
  return session;
}

// Until the program waits for the count-th time for Enter.
export function waitForWait(page, count = 1) {
  return page.waitForFunction(
    (n) => rasterlab.run?.phase === 'waiting' && rasterlab.run.waits === n, {}, count);
}

export function waitForEnd(page) {
  return page.waitForFunction(() => rasterlab.run?.phase === 'ended');
}

// The pixels of one of the page's canvases, as RGBA in a Buffer.
async function canvasPixels(page, which) {
  const { width, height, base64 } = await page.evaluate((name) => {
    const canvas = rasterlab.run.screen.picture[name];
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let binary = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      binary += String.fromCharCode(...data.subarray(i, i + 0x8000));
    }
    return { width: canvas.width, height: canvas.height, base64: btoa(binary) };
  }, which);
  return { width, height, data: Buffer.from(base64, 'base64') };
}

// The program's screen as the page holds it, at the program's own size.
export const picture = (page) => canvasPixels(page, 'canvas');
// The presentation layer's frame: the screen enlarged, with its overlays.
export const frame = (page) => canvasPixels(page, 'frame');

// How many pixels of two RGBA pictures of one size differ, and the first.
export function differingPixels(actual, expected) {
  let count = 0;
  let first = null;
  for (let i = 0; i < expected.data.length; i += 4) {
    if (actual.data.readUInt32LE(i) !== expected.data.readUInt32LE(i)) {
      count += 1;
      first ??= { x: (i / 4) % expected.width, y: Math.floor(i / 4 / expected.width) };
    }
  }
  return { count, first };
}

export function assertSamePicture(actual, expected, what) {
  assert.equal(`${actual.width}x${actual.height}`, `${expected.width}x${expected.height}`, what);
  const { count, first } = differingPixels(actual, expected);
  assert.equal(count, 0, `${what}: ${count} pixels differ, the first at ${JSON.stringify(first)}`);
}

// What the server has sent, headers and bodies, over every connection:
// the bytes on the wire of everything the page and its worker fetched.
export function countBytes(site) {
  const sockets = new Set();
  site.server.on('connection', (socket) => sockets.add(socket));
  return {
    sent: () => [...sockets].reduce((total, socket) => total + socket.bytesWritten, 0),
    reset() {
      for (const socket of sockets) {
        socket.destroy();
      }
      sockets.clear();
    },
  };
}

// The host goes away: nothing more can be fetched from it.
export async function stopServing(site) {
  site.server.closeAllConnections();
  await new Promise((resolve) => site.server.close(resolve));
}

// The site's own build inputs, for tests that assemble builds of their own:
// the page and worker templates and the files of the build the site holds.
export const siteInput = process.env.RASTERLAB_SITE_INPUT ?? path.join(root, 'build-web/site-build/input');
export function buildFiles(dir = siteDir) {
  const build = path.join(dir, buildOf(dir));
  // boot.js runs inside the page and the style sheets are written into it,
  // so the build's directory has none of them (site/CMakeLists.txt's order).
  return fs.readdirSync(build).filter((name) => !/\.(br|gz)$/.test(name))
    .map((name) => path.join(build, name))
    .concat(['boot.js', 'style.css', 'practice_panel.css'].map((name) => path.join(root, 'site', name)));
}
