// How the page fails, plainly: without JavaScript, opened as a file, a file
// the host does not serve, a host that sends the wasm under another type.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { buildOf, serveSite, siteDir, useBrowser } from './harness.js';

const chromium = useBrowser();

async function statusAndProblem(page) {
  await page.waitForFunction(() => document.body.dataset.phase === 'failed');
  return page.evaluate(() => ({
    status: document.getElementById('status').textContent,
    problem: document.getElementById('problem').textContent,
    shown: !document.getElementById('problem').hidden,
  }));
}

// A host that answers this file of the build with that status.
async function hostRefusing(file, status) {
  return serveSite({
    handler: (request, response) => {
      if (!request.url.split('?')[0].endsWith(`/${file}`)) {
        return false;
      }
      response.writeHead(status, { 'Content-Type': 'text/plain' }).end('no');
      return true;
    },
  });
}

async function open(site, query) {
  const page = await chromium.browser.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(`${site.url}?${query}`);
  return page;
}

describe('a file the host does not serve is named, with what the host must serve', () => {
  const cases = [
    ['circles.wasm', 404, 'program=circles', 'circles could not be loaded',
      /circles\.wasm could not be loaded: the host answered 404 Not Found/],
    ['circles.js', 403, 'program=circles', 'circles could not be loaded',
      /circles\.js could not be loaded: the host answered 403 Forbidden/],
    ['app.js', 404, 'program=pie', 'The page could not start: app.js could not be loaded: the host answered 404 Not Found.',
      /whole site directory/],
  ];
  for (const [file, status, query, summary, details] of cases) {
    test(`${file}: ${status}`, async () => {
      const site = await hostRefusing(file, status);
      const page = await open(site, query);
      const shown = await statusAndProblem(page);
      assert.equal(shown.status, summary);
      assert.match(`${shown.status} ${shown.problem}`, details);
      assert.ok(shown.shown);
      assert.match(shown.problem, new RegExp(`${buildOf()}/`), 'it names the build\'s directory');
      assert.doesNotMatch(await page.$eval('#stage', (stage) => stage.textContent), /ASSERTIONS|abort/i,
        'none of the run time\'s own words');
      assert.deepEqual(page.errors, []);
      await page.close();
      site.server.close();
    });
  }
});

test('a host that sends .wasm as application/octet-stream: the program runs, a note in the console only', async () => {
  const site = await serveSite({
    handler: (request, response) => {
      if (!request.url.endsWith('.wasm')) {
        return false;
      }
      const file = path.join(siteDir, decodeURIComponent(new URL(request.url, 'http://host').pathname));
      response.writeHead(200, { 'Content-Type': 'application/octet-stream' });
      fs.createReadStream(file).pipe(response);
      return true;
    },
  });
  const page = await chromium.browser.newPage();
  const notes = [];
  page.on('console', (message) => notes.push(message.text()));
  await page.goto(`${site.url}?program=lines`);
  await page.waitForFunction(() => rasterlab.run?.phase === 'waiting');
  const written = await page.evaluate(() => document.getElementById('captions').textContent
    + document.getElementById('text-screen').textContent + document.getElementById('status').textContent);
  assert.doesNotMatch(written, /streaming|falling back|wasm/i);
  assert.ok(notes.some((note) => /application\/octet-stream, not application\/wasm/.test(note)), notes.join('\n'));
  await page.close();
  site.server.close();
});

test('opened as a file, the page says how to serve it', async () => {
  const page = await chromium.browser.newPage();
  await page.goto(`file://${path.join(siteDir, 'index.html')}?program=lines`);
  const shown = await statusAndProblem(page);
  assert.match(shown.status, /must be served over HTTP.*\.\/rasterlab web.*static web server/);
  await page.close();
});

test('without JavaScript the page says so', async () => {
  const site = await serveSite();
  const page = await chromium.browser.newPage();
  await page.setJavaScriptEnabled(false);
  await page.goto(`${site.url}?program=lines`);
  const session = await page.createCDPSession();
  const { root } = await session.send('DOM.getDocument', { depth: -1 });
  const { nodeId } = await session.send('DOM.querySelector', { nodeId: root.nodeId, selector: '.notice' });
  assert.ok(nodeId > 0, 'the noscript notice is part of the page');
  const { outerHTML } = await session.send('DOM.getOuterHTML', { nodeId });
  assert.match(outerHTML, /JavaScript, which is\s+off here.*\.\/rasterlab run lines/s);
  await page.close();
  site.server.close();
});
