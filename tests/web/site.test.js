// The site as a course hosts it: one build served whole, online and
// offline, a new build used at the next load and never mixed with the old;
// a light first visit, the worker's fetches counted too; what the server
// says of caching.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';

import {
  buildFiles, countBytes, launchBrowser, programs, serveSite, siteDir, siteInput, stopServing,
} from './harness.js';
import { assemble } from '../../site/tools/assemble_site.mjs';

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'rasterlab-site-'));
after(() => fs.rmSync(work, { recursive: true, force: true }));

// What the site fetches as programs: programs.txt's and the practice program,
// as the page names them.
const sitePrograms = /<meta name="rasterlab-programs" content="([^"]*)">/
  .exec(fs.readFileSync(path.join(siteInput, 'index.html'), 'utf8'))[1].split(' ');

// A build of the site in dir: the one built, or with its heading and one
// script changed, as a rebuild after an edit would be.
function deploy(dir, version) {
  const files = buildFiles(siteDir);
  const page = path.join(work, `index-${version}.html`);
  const changed = path.join(work, version);
  fs.mkdirSync(changed, { recursive: true });
  let html = fs.readFileSync(path.join(siteInput, 'index.html'), 'utf8');
  const inputs = files.map((file) => {
    if (version === 'v1' || !file.endsWith('app.js')) {
      return file;
    }
    const copy = path.join(changed, 'app.js');
    fs.writeFileSync(copy, `${fs.readFileSync(file, 'utf8')}\n// ${version}\n`);
    return copy;
  });
  html = html.replace('<h1>rasterlab</h1>', `<h1>rasterlab ${version}</h1>`);
  fs.writeFileSync(page, html);
  return assemble({
    site: dir, page, worker: path.join(siteInput, 'sw.js'), programs: sitePrograms, files: inputs,
  });
}

// Everything the page and its worker asked of the host, while action runs.
async function requestsDuring(site, action) {
  const seen = [];
  const listener = (request) => seen.push(new URL(request.url, 'http://host').pathname);
  site.server.on('request', listener);
  try {
    await action();
  } finally {
    site.server.off('request', listener);
  }
  return seen;
}

async function loadAndWait(page, url, program, more = '') {
  await page.goto(`${url}?program=${program}${more}`);
  await page.waitForFunction(
    (name) => rasterlab.run?.name === name && rasterlab.run.phase === 'waiting', {}, program);
  return page.evaluate(() => ({
    heading: document.querySelector('h1').textContent,
    build: rasterlab.build,
    // Every file of a build the page holds: its scripts, style, programs.
    files: performance.getEntriesByType('resource').map((entry) => new URL(entry.name).pathname)
      .concat([...document.querySelectorAll('script[src], link[href]')]
        .map((element) => new URL(element.src || element.href).pathname))
      .filter((name) => /^\/[0-9a-f]{16}\//.test(name)),
  }));
}

function assertOneBuild(load, build, what) {
  assert.equal(load.build, build, `${what}: the page is build ${build}`);
  const others = load.files.filter((file) => !file.startsWith(`/${build}/`));
  assert.deepEqual(others, [], `${what}: every file is build ${build}'s`);
  assert.ok(load.files.some((file) => file.endsWith('.wasm')), `${what}: the program's wasm is among them`);
}

// Until this page's build's worker controls it (it claims the page once
// the old build's cache is gone) and keeps the program; a worker of another
// build does not answer.
async function keptBy(page, program) {
  await page.waitForFunction(async (name) => {
    const worker = navigator.serviceWorker.controller;
    const answer = worker && await new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = (event) => resolve(event.data);
      worker.postMessage({ build: rasterlab.build, ask: 'kept' }, [channel.port2]);
      setTimeout(() => resolve(null), 500);
    });
    return (answer?.kept ?? []).includes(name);
  }, { polling: 200 }, program);
}

test('v1, then v2 in its place: each load, online and offline, is one build, and v2 comes at the next load', async () => {
  const dir = path.join(work, 'site');
  const v1 = deploy(dir, 'v1');
  let site = await serveSite({ dir });
  const port = new URL(site.url).port;
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    const first = await loadAndWait(page, site.url, 'circles');
    assertOneBuild(first, v1, 'v1 online');
    assert.equal(first.heading, 'rasterlab v1');
    // The style written into the page is the one its policy lets apply.
    assert.match(await page.evaluate(() => getComputedStyle(document.body).fontFamily), /system-ui/);
    await keptBy(page, 'circles');

    // v2 goes up, but the host goes away before the browser has seen it:
    // offline the page is v1, whole, as its worker kept it.
    const v2 = deploy(dir, 'v2');
    assert.notEqual(v2, v1);
    await stopServing(site);
    const stranded = await loadAndWait(page, site.url, 'circles');
    assertOneBuild(stranded, v1, 'v1 offline after v2 went up');
    assert.equal(stranded.heading, 'rasterlab v1');

    // Back online: the next load is v2, all of it.
    site = await serveSite({ dir, port });
    const second = await loadAndWait(page, site.url, 'circles');
    assertOneBuild(second, v2, 'v2 online');
    assert.equal(second.heading, 'rasterlab v2');
    await keptBy(page, 'circles');
    // The old build's cache goes once the new one is whole; the page is one
    // entry, whatever the query was.
    await page.waitForFunction(async (name) => {
      const names = await caches.keys();
      return names.length === 1 && names[0] === name;
    }, { polling: 100 }, `rasterlab-${v2}`);
    const pages = await page.evaluate(async (name) => {
      const keys = await (await caches.open(name)).keys();
      return keys.map((request) => request.url).filter((url) => !/\/[0-9a-f]{16}\//.test(url));
    }, `rasterlab-${v2}`);
    assert.deepEqual(pages, [site.url]);

    // Offline again: v2, whole, under another query too.
    await stopServing(site);
    const offline = await loadAndWait(page, site.url, 'circles', '&speed=0');
    assertOneBuild(offline, v2, 'v2 offline');
    assert.equal(offline.heading, 'rasterlab v2');
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
    site.server.close();
  }
});

test('a first visit fetches the chosen program only, the worker included; all of them on request', async () => {
  const site = await serveSite();
  const bytes = countBytes(site);
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    const fetched = await requestsDuring(site, async () => {
      await loadAndWait(page, site.url, 'circles');
      await keptBy(page, 'circles');
    });
    const first = bytes.sent();
    const wasm = fetched.filter((name) => name.endsWith('.wasm'));
    assert.deepEqual(wasm.map((name) => path.basename(name)), ['circles.wasm'],
      'one program fetched, once, the worker taking it from the browser\'s cache');
    assert.ok(first <= 400 * 1024, `a first visit is ${(first / 1024).toFixed(0)} KiB on the wire`);

    const button = await page.waitForSelector('#keep-offline:not([hidden])');
    const label = await button.evaluate((element) => element.textContent);
    assert.match(label, /\(\d+\.\d MB\)/, 'the button says what it will fetch');
    await button.click();
    await page.waitForFunction(() => document.getElementById('keep-offline').disabled
      && /are kept/.test(document.getElementById('keep-offline').textContent));
    const whole = bytes.sent();
    // The four programs and the practice program, which holds all their
    // routines and the textbook's.
    assert.ok(whole <= 1.6 * 1024 * 1024, `the whole site offline is ${(whole / 1024).toFixed(0)} KiB`);
    console.log(`first visit ${(first / 1024).toFixed(1)} KiB, the whole site ${(whole / 1024).toFixed(1)} KiB`);

    // And all of them run with the host gone.
    await stopServing(site);
    for (const program of programs) {
      await loadAndWait(page, site.url, program);
    }
  } finally {
    await browser.close();
    site.server.close();
  }
});

test('the server revalidates the page and the worker, keeps a build a year, and sends the compressed twin', async () => {
  const site = await serveSite();
  try {
    const build = fs.readFileSync(path.join(siteDir, 'index.html'), 'utf8')
      .match(/content="([0-9a-f]{16})"/)[1];
    const cases = [
      ['', 'no-cache', 'text/html; charset=utf-8'],
      ['sw.js', 'no-cache', 'text/javascript; charset=utf-8'],
      [`${build}/circles.wasm`, 'public, max-age=31536000, immutable', 'application/wasm'],
    ];
    for (const [name, cache, type] of cases) {
      const response = await fetch(`${site.url}${name}`, { headers: { 'Accept-Encoding': 'br, gzip' } });
      assert.equal(response.status, 200, name);
      assert.equal(response.headers.get('cache-control'), cache, name);
      assert.equal(response.headers.get('content-type'), type, name);
      assert.equal(response.headers.get('content-encoding'), 'br', name);
      const again = await fetch(`${site.url}${name}`, {
        headers: { 'Accept-Encoding': 'br, gzip', 'If-None-Match': response.headers.get('etag') },
      });
      assert.equal(again.status, 304, `${name} revalidated`);
    }
    const plain = await fetch(`${site.url}${build}/app.js`, { headers: { 'Accept-Encoding': 'identity' } });
    assert.equal(plain.headers.get('content-encoding'), null);
    assert.equal(Number(plain.headers.get('content-length')),
      fs.statSync(path.join(siteDir, build, 'app.js')).size);
    // Asked as the path stands, not as a browser would normalise it.
    const statusOf = (name) => new Promise((resolve, reject) => {
      http.get(`${site.url}x`.replace(/x$/, ''), { path: `/${name}` }, (response) => {
        response.resume();
        resolve(response.statusCode);
      }).on('error', reject);
    });
    for (const name of ['..%2f..%2fetc%2fpasswd', `${build}/..%2f..%2findex.html`, `${build}/.hidden`,
      'nothing-here', 'a%00b']) {
      assert.equal(await statusOf(name), 404, name);
    }
  } finally {
    site.server.close();
  }
});
