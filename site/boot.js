// Runs first, in the page's head (the build writes it into index.html, its
// hash into the page's script policy): starts fetching and compiling the
// program the address asks for as soon as the page arrives, so that its
// wasm comes in while the page's own scripts load, and says plainly what is
// wrong when the page cannot start (opened as a file, a file the host does
// not serve, a host that sends .wasm under another type).
//
// The page's modules take from here (window.rasterlabBoot): load(name), the
// program's module factory and its compiled wasm, each a promise, fetched
// once a page; and fail(summary, details), the page's failure.

'use strict';

(() => {
  const buildName = document.querySelector('meta[name="rasterlab-build"]').content;
  const build = new URL(`${buildName}/`, document.baseURI);
  const programs = document.querySelector('meta[name="rasterlab-programs"]').content.split(' ');
  const What = 'The host must serve the whole site directory as it was built: index.html, sw.js '
    + `and the directory ${buildName}/ with every file in it (.wasm files best as application/wasm).`;

  let failed = false;

  function whenParsed(action) {
    if (document.readyState === 'loading') {
      document.addEventListener('DOMContentLoaded', action, { once: true });
    } else {
      action();
    }
  }

  // The page's failure: the status says what failed, the alert below it
  // why and what to do. The first failure is the one shown.
  function fail(summary, details = What) {
    if (failed) {
      return;
    }
    failed = true;
    whenParsed(() => {
      document.body.dataset.phase = 'failed';
      document.getElementById('status').textContent = summary;
      const problem = document.getElementById('problem');
      problem.textContent = details;
      problem.hidden = false;
      document.getElementById('restart').hidden = true;
    });
  }

  class LoadError extends Error {
    constructor(file, why) {
      super(`${file} could not be loaded: ${why}.`);
      this.file = file;
    }
  }

  // Why a file of the build could not be had: the host's answer, or none.
  async function whyNot(url) {
    try {
      const response = await fetch(url, { method: 'HEAD', cache: 'no-store' });
      return response.ok ? 'the browser could not read it' : `the host answered ${response.status} ${response.statusText}`.trim();
    } catch {
      return navigator.onLine === false
        ? 'there is no network, and it was not kept for offline use'
        : 'the host could not be reached';
    }
  }

  async function compile(name) {
    const file = `${name}.wasm`;
    const url = new URL(file, build);
    let response;
    try {
      response = await fetch(url, { credentials: 'same-origin' });
    } catch {
      throw new LoadError(file, await whyNot(url));
    }
    if (!response.ok) {
      throw new LoadError(file, `the host answered ${response.status} ${response.statusText}`.trim());
    }
    const type = (response.headers.get('Content-Type') ?? '').split(';')[0].trim();
    try {
      if (type === 'application/wasm') {
        return await WebAssembly.compileStreaming(response);
      }
      // Slower, but the same program: worth a note to whoever runs the host.
      console.info(`rasterlab: the host sends ${file} as ${type || 'no type'}, not application/wasm, `
        + 'so it is compiled once it has arrived rather than as it arrives');
      return await WebAssembly.compile(await response.arrayBuffer());
    } catch (error) {
      throw new LoadError(file, `it is not a program this browser can run (${error.message})`);
    }
  }

  async function factory(name) {
    const file = `${name}.js`;
    const url = new URL(file, build);
    try {
      return (await import(url.href)).default;
    } catch {
      throw new LoadError(file, await whyNot(url));
    }
  }

  const loads = new Map();
  function load(name) {
    if (!loads.has(name)) {
      // The wasm first: it is the longest to come and to compile.
      const module = compile(name);
      const loading = { factory: factory(name), module };
      // Whoever runs the program sees a failure; an unused one is no error.
      loading.factory.catch(() => {});
      loading.module.catch(() => {});
      loads.set(name, loading);
    }
    return loads.get(name);
  }

  window.rasterlabBoot = { build: build.href, programs, load, fail, LoadError, what: What };

  if (location.protocol === 'file:') {
    fail('This page must be served over HTTP to run: run ./rasterlab web, or any static web server '
      + 'in the site directory (python3 -m http.server, say), and open the address it prints.',
    'Browsers run WebAssembly programs and the page\'s modules only from a web address, not from a '
      + 'file opened from disk.');
    return;
  }

  // The page's own scripts: one the host does not serve stops the page.
  document.addEventListener('error', (event) => {
    const element = event.target;
    const url = element?.src || element?.href;
    if ((element instanceof HTMLScriptElement || element instanceof HTMLLinkElement) && url) {
      const file = new URL(url).pathname.split('/').pop();
      whyNot(url).then((why) => fail(`The page could not start: ${file} could not be loaded: ${why}.`));
    }
  }, true);
  window.addEventListener('error', (event) => {
    if (!window.rasterlab) {
      fail(`The page could not start: ${event.message}`);
    }
  });

  const asked = new URLSearchParams(location.search).get('program');
  load(programs.includes(asked) ? asked : programs[0]);
})();
