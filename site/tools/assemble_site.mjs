// Puts one build of the site in place, whole or not at all:
//
//   SITE/<id>/...        every file of the build, beside its .br and .gz
//                        twins; id is the first 16 hex digits of the SHA-256
//                        of all of them, so a build that changed nothing
//                        keeps its id and its files stay cached
//   SITE/sw.js           the service worker, which names the build
//   SITE/index.html      the page, which names the build: written last, so
//                        until it is in place the site is the build before
//
// The build directory that index.html named before stays (a page open in a
// tab still fetches from it); older ones go.
//
//   node assemble_site.mjs --site DIR --page index.html --worker sw.js
//        --programs "lines circles ..." FILE...
//
// In the page and the worker, %BUILD% becomes the build's id, %SHELL% the
// JSON list of the build's files that are not a program's, and
// %OFFLINE_SIZE% what keeping every program for offline use downloads
// (gzipped); in the page, %BOOT% becomes boot.js, which runs in its head,
// and %BOOT_HASH% its hash for the page's script policy; %STYLE% becomes
// the build's style sheets (its .css files, in the order given) and
// %STYLE_HASH% their hash for the style policy: a page laid out as soon as
// it is parsed, while its program is still on the way, not once a style
// sheet has come, when the program would have to wait for the layout. The
// id covers the two templates too: a build that changed only the page is a
// new build.

import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { BuildDirectory } from './serve.mjs';

const Boot = 'boot.js';

// Smaller than this, a twin saves less than its headers cost.
const SmallestCompressed = 512;

function parseArguments(argv) {
  const options = { files: [] };
  for (let i = 0; i < argv.length; i += 1) {
    const name = argv[i];
    if (['--site', '--page', '--worker', '--programs'].includes(name)) {
      options[name.slice(2)] = argv[++i];
    } else {
      options.files.push(name);
    }
  }
  for (const needed of ['site', 'page', 'worker', 'programs']) {
    if (options[needed] === undefined) {
      throw new Error(`--${needed} is missing`);
    }
  }
  options.programs = options.programs.split(/\s+/).filter(Boolean);
  return options;
}

// A script's or a style's hash, as the page's content policy names it.
const sourceHash = (text) => `'sha256-${crypto.createHash('sha256').update(text).digest('base64')}'`;

export function buildId(files) {
  const hash = crypto.createHash('sha256');
  for (const { name, bytes } of [...files].sort((a, b) => (a.name < b.name ? -1 : 1))) {
    hash.update(`${name}\0${bytes.length}\0`);
    hash.update(bytes);
  }
  return hash.digest('hex').slice(0, 16);
}

// The .br and .gz twins worth keeping of bytes.
function twins(bytes) {
  if (bytes.length < SmallestCompressed) {
    return [];
  }
  const made = [
    ['.br', zlib.brotliCompressSync(bytes, {
      params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      },
    })],
    ['.gz', zlib.gzipSync(bytes, { level: 9 })],
  ];
  return made.filter(([, packed]) => packed.length < bytes.length * 0.9);
}

// Writes name's bytes and twins into dir, each by a temporary file renamed.
function writeWithTwins(dir, name, bytes) {
  const all = [['', bytes], ...twins(bytes)];
  // Twins first: the file itself last, as a host looks for it first.
  for (const [suffix, content] of all.reverse()) {
    const target = path.join(dir, name + suffix);
    const temporary = `${target}.${process.pid}.tmp`;
    fs.writeFileSync(temporary, content);
    fs.renameSync(temporary, target);
  }
  for (const suffix of ['.br', '.gz']) {
    if (!all.some(([made]) => made === suffix)) {
      fs.rmSync(path.join(dir, name + suffix), { force: true });
    }
  }
}

const gzippedSize = (bytes) => zlib.gzipSync(bytes, { level: 9 }).length;

function megabytes(bytes) {
  return `${(bytes / 1e6).toFixed(1)} MB`;
}

// The build index.html names now, if any.
function currentBuild(site) {
  try {
    const page = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
    return /<meta name="rasterlab-build" content="([0-9a-f]{16})">/.exec(page)?.[1] ?? null;
  } catch {
    return null;
  }
}

export function assemble({ site, page, worker, programs, files: paths }) {
  const files = paths.map((file) => ({ name: path.basename(file), bytes: fs.readFileSync(file) }));
  const names = new Set(files.map((file) => file.name));
  if (names.size !== files.length) {
    throw new Error('two files of the build have one name');
  }
  const programFiles = programs.flatMap((name) => [`${name}.js`, `${name}.wasm`]);
  for (const name of programFiles) {
    if (!names.has(name)) {
      throw new Error(`the build has no ${name}`);
    }
  }
  const templates = [page, worker].map((file) => ({ name: `template:${path.basename(file)}`, bytes: fs.readFileSync(file) }));
  const id = buildId([...files, ...templates]);
  // boot.js runs in the page itself, before anything else is fetched.
  const bootFile = files.find((file) => file.name === Boot);
  if (!bootFile) {
    throw new Error(`the build has no ${Boot}`);
  }
  files.splice(files.indexOf(bootFile), 1);
  const boot = bootFile.bytes.toString('utf8').replaceAll('</script', '<\\/script');
  const bootHash = sourceHash(boot);
  const styleFiles = files.filter((file) => file.name.endsWith('.css'));
  const style = styleFiles.map((file) => file.bytes.toString('utf8')).join('');
  if (/<\/style/i.test(style)) {
    throw new Error('a style sheet holds </style, which would end it in the page');
  }
  const styleHash = sourceHash(style);
  for (const file of styleFiles) {
    files.splice(files.indexOf(file), 1);
  }
  const shell = files.map((file) => file.name).filter((name) => !programFiles.includes(name)).sort();
  const offline = files.filter((file) => programFiles.includes(file.name))
    .reduce((total, file) => total + gzippedSize(file.bytes), 0);
  const fill = (template) => fs.readFileSync(template, 'utf8')
    .replaceAll('%BUILD%', id)
    .replaceAll('%SHELL%', JSON.stringify(shell))
    .replaceAll('%OFFLINE_SIZE%', megabytes(offline))
    .replaceAll('%BOOT_HASH%', bootHash)
    .replaceAll('%STYLE_HASH%', styleHash)
    .replace('%BOOT%', () => boot)
    .replace('%STYLE%', () => style);

  fs.mkdirSync(site, { recursive: true });
  const previous = currentBuild(site);
  const dir = path.join(site, id);
  if (!fs.existsSync(dir)) {
    const staging = path.join(site, `.${id}.${process.pid}`);
    fs.rmSync(staging, { recursive: true, force: true });
    fs.mkdirSync(staging);
    for (const { name, bytes } of files) {
      writeWithTwins(staging, name, bytes);
    }
    fs.renameSync(staging, dir);
  }
  writeWithTwins(site, 'sw.js', Buffer.from(fill(worker)));
  writeWithTwins(site, 'index.html', Buffer.from(fill(page)));

  // What neither this page nor the one before it names, and what a build
  // that failed half way left.
  for (const entry of fs.readdirSync(site)) {
    const stale = (BuildDirectory.test(entry) && entry !== id && entry !== previous)
      || /^\.[0-9a-f]{16}\.[0-9]+$/.test(entry);
    if (stale) {
      fs.rmSync(path.join(site, entry), { recursive: true, force: true });
    }
  }
  return id;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  try {
    const id = assemble(parseArguments(process.argv.slice(2)));
    console.log(`site: build ${id}`);
  } catch (error) {
    console.error(`assemble_site: ${error.message}; the site is left as it was`);
    process.exit(1);
  }
}
