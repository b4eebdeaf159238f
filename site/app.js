// The page: picks a program, runs it on the canvas, shows its text-mode
// output, the text beside its picture and its end, says what state it is
// in, mirrors what it writes into a live region, and offers screenshots,
// recordings and tables as downloads. Everything stays on this page: no
// cookies, no storage but the offline copy of the site, no other host.

import { TraceReader } from './captions.js';
import { PracticePanel, practiceArguments } from './practice_panel.js';
import { TablePath, TracePath, startProgram } from './program.js';
import {
  Control, EditKey, EventKind, Screen, editKeyEvent, encodeEvent, eventForKey,
} from './screen.js';
import { TextView, csvOf } from './text_view.js';

// boot.js, which the page runs first; without it the page says so.
const boot = window.rasterlabBoot ?? {
  build: new URL('./', import.meta.url).href,
  fail(summary, details) {
    document.body.dataset.phase = 'failed';
    document.getElementById('status').textContent = summary;
    Object.assign(document.getElementById('problem'), { textContent: details, hidden: false });
  },
};
if (!window.rasterlabBoot) {
  boot.fail('The page could not start: boot.js could not be loaded.',
    'The host must serve the whole site directory as it was built.');
}

// What the query string may set, and the variable it sets: a course page can
// link to ?program=circles&speed=200 to have it drawn at 200 calls a second,
// or show pie without a graphics adapter (display=none).
const Settings = {
  display: { variable: 'RASTERLAB_DISPLAY', valid: /^(auto|none)$/ },
  speed: { variable: 'RASTERLAB_SPEED', valid: /^[0-9]{1,7}(\.[0-9]{1,3})?$/ },
};

const $ = (id) => document.getElementById(id);
const elements = {
  picker: $('programs'),
  stage: $('stage'),
  canvas: $('screen'),
  text: $('text-screen'),
  status: $('status'),
  restart: $('restart'),
  captions: $('captions'),
  screenshot: $('screenshot'),
  record: $('record'),
  tableControls: $('table-controls'),
  tableDownloads: $('table-downloads'),
  stepsCsv: $('steps-csv'),
  comparisonCsv: $('comparison-csv'),
  keepOffline: $('keep-offline'),
  typeIn: $('type-in'),
};
const textView = new TextView($('panels'), $('echo'));
// The buttons that toggle, and what of the view model says they are on.
const Toggles = {
  Pause: (view) => view.paused,
  InfoLine: (view) => view.info_shown,
  Magnifier: (view) => view.magnifier,
  Help: (view) => view.help_shown,
  TableView: (view) => view.panels.some((panel) => panel.id === 'table'),
  SourcePanel: (view) => view.source_shown,
  Subtitles: (view) => view.subtitles_shown,
};

// The programs are the page's buttons, which the build makes from programs.txt.
const Programs = [...elements.picker.querySelectorAll('button[data-program]')].map(
  (button) => button.dataset.program,
);

const RecordEvent = encodeEvent(EventKind.Control, Control.Record);

// The practice program: not one of the programs, it takes arguments.
const Practice = 'practice';
const practice = new PracticePanel(elements.picker, elements.stage, {
  start: (args) => start(Practice, args),
  send: (words) => run?.screen.pushText(EventKind.Inputs, words),
  control: (control) => run?.screen.control(control),
});

let run = null;
let runs = 0;

function environmentFromQuery() {
  const query = new URLSearchParams(location.search);
  const environment = {};
  for (const [key, { variable, valid }] of Object.entries(Settings)) {
    const value = query.get(key);
    if (value !== null && valid.test(value)) {
      environment[variable] = value;
    }
  }
  return environment;
}

// The status line: the phase of the run, and what the watching keys have
// done to it.
function showStatus() {
  if (!run || run.phase === 'failed') {
    return;
  }
  const { name, phase, view } = run;
  let text;
  if (phase === 'loading') {
    text = `${name} is loading…`;
  } else if (phase === 'ended') {
    text = run.exitCode === null
      ? `${name} stopped on an internal error`
      : `${name} ended with exit code ${run.exitCode}`;
  } else if (phase === 'waiting') {
    text = `${name} waits for Enter`;
    if (view?.paused) {
      text += ' · drawing paused';
    }
  } else if (view?.paused) {
    text = `${name} is paused (F5 goes on, → draws one step)`;
  } else {
    text = `${name} is running`;
  }
  if (view?.looking_back && phase !== 'ended') {
    text += ' · showing an earlier step (End: the live one)';
  }
  if (elements.status.textContent !== text) {
    elements.status.textContent = text;
  }
  elements.restart.hidden = phase !== 'ended';
  document.body.dataset.phase = phase;
  for (const button of document.querySelectorAll('#watch [data-control]')) {
    const on = Toggles[button.dataset.control];
    if (on) {
      button.setAttribute('aria-pressed', String(phase !== 'ended' && view !== null && on(view)));
    }
  }
}

function announce(lines) {
  for (const line of lines) {
    const item = document.createElement('p');
    item.textContent = line;
    elements.captions.append(item);
  }
  while (elements.captions.childElementCount > 40) {
    elements.captions.firstElementChild.remove();
  }
}

function setRecording(on) {
  elements.record.textContent = on ? 'Stop recording' : 'Record';
  elements.record.setAttribute('aria-pressed', String(on));
}

function showGraphics(shown) {
  elements.canvas.hidden = !shown;
  elements.text.hidden = shown;
  if (shown) {
    elements.canvas.focus({ preventScroll: true });
  }
}

function download(blob, name) {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  // The browser reads the file after the click returns, in its own time.
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}

// One run of one program, from loading to its exit.
class Run {
  constructor(name, args = []) {
    this.name = name;
    this.args = args;
    this.number = ++runs;
    this.phase = 'loading';
    this.exitCode = null;
    this.waits = 0;
    this.screenshots = 0;
    this.started = performance.now();
    this.firstPictureMs = null;
    this.firstPictureAt = null;
    this.trace = null;
    this.fs = null;
    this.view = null;
    this.recording = false;
    this.finishing = false;
    this.offered = new Set();
    this.screen = new Screen(elements.canvas, {
      onOpen: () => showGraphics(true),
      onClose: () => showGraphics(false),
      onWait: () => this.waiting(),
      onWatchedRoutines: () => {
        if (run === this) {
          elements.tableControls.hidden = false;
          elements.tableDownloads.hidden = false;
        }
      },
      onText: (view) => {
        if (run === this) {
          // New subtitles are read out as the program's own lines are.
          const before = new Set(this.view?.subtitles ?? []);
          announce((view.subtitles ?? []).filter((line) => !before.has(line)));
          this.view = view;
          textView.show(view);
          showStatus();
        }
      },
      onPractice: (state) => {
        if (run === this) {
          practice.update(state);
        }
      },
    });
    const show = this.screen.show.bind(this.screen);
    this.screen.show = (...args) => {
      show(...args);
      if (this.firstPictureAt === null) {
        this.firstPictureMs = performance.now() - this.started;
        // Since the page began to load.
        this.firstPictureAt = performance.now();
        keepForOffline([this.name]);
      }
      // Once the program has taken the key that stopped the recording, its
      // file is whole.
      if (this.finishing && !this.screen.queue.includes(RecordEvent)) {
        this.finishing = false;
        this.offerRecordings();
      }
    };
    setRecording(false);
  }

  async start(environment) {
    elements.text.textContent = '';
    elements.tableControls.hidden = true;
    elements.tableDownloads.hidden = true;
    elements.captions.replaceChildren();
    textView.clear();
    showGraphics(false);
    showStatus();
    const loading = boot.load(this.name);
    const [create, module] = await Promise.all([loading.factory, loading.module]);
    if (run !== this) {
      return;
    }
    this.phase = 'running';
    showStatus();
    await startProgram(create, {
      module,
      screen: this.screen,
      environment: { ...environment, RASTERLAB_TABLE: TablePath },
      args: this.args,
      print: (line) => this.write(line),
      onFileSystem: (fs) => {
        this.fs = fs;
        this.trace = new TraceReader(fs, TracePath);
      },
      onExit: (code) => this.ended(code),
    });
  }

  write(line) {
    if (run === this) {
      elements.text.textContent += `${line}\n`;
      announce([line]);
    }
  }

  // The program asks for a key. Typing at its prompt keeps it asking; a new
  // wait begins only once Enter has ended the line.
  waiting() {
    if (run !== this || this.phase === 'waiting') {
      return;
    }
    this.waits += 1;
    this.phase = 'waiting';
    showStatus();
    announce(this.trace?.take() ?? []);
  }

  key(event) {
    const ends = [editKeyEvent(EditKey.Enter), editKeyEvent(EditKey.Break)];
    if (this.phase === 'waiting' && ends.includes(event)) {
      this.phase = 'running';
      showStatus();
    }
    this.screen.push(event);
  }

  ended(code) {
    if (run !== this) {
      return;
    }
    this.phase = 'ended';
    this.exitCode = code;
    // Graphics mode has ended, and with it any recording.
    this.recording = false;
    setRecording(false);
    this.offerRecordings();
    announce(this.trace?.take() ?? []);
    showGraphics(false);
    showStatus();
    elements.restart.focus({ preventScroll: true });
  }

  failed(error) {
    if (run !== this) {
      return;
    }
    this.phase = 'failed';
    boot.fail(`${this.name} could not be loaded`,
      error instanceof boot.LoadError ? `${error.message} ${boot.what}` : String(error?.message ?? error));
  }

  // F8 and the Record button: the program records what is watched into a
  // GIF file of its own (as RASTERLAB_RECORD does), offered once it is done.
  toggleRecording() {
    if (this.phase === 'ended') {
      return;
    }
    this.recording = !this.recording;
    this.finishing = !this.recording;
    setRecording(this.recording);
    this.screen.push(RecordEvent);
  }

  // The recordings the program has finished since the last look.
  offerRecordings() {
    let names = [];
    try {
      names = this.fs?.readdir('/') ?? [];
    } catch {
      return;
    }
    for (const name of names) {
      if (name.endsWith('.gif') && !this.offered.has(name)) {
        this.offered.add(name);
        download(new Blob([this.fs.readFile(`/${name}`)], { type: 'image/gif' }), name);
      }
    }
  }

  // The table of every step so far, as RASTERLAB_TABLE writes it natively.
  // The file takes its name only once the run has ended; until then its
  // bytes so far are under a temporary name beside it.
  stepsCsv() {
    const slash = TablePath.lastIndexOf('/');
    const [directory, name] = [TablePath.slice(0, slash), TablePath.slice(slash + 1)];
    try {
      const partial = this.fs.readdir(directory).find((entry) => entry.startsWith(`${name}.tmp`));
      const file = this.fs.analyzePath(TablePath).exists || !partial ? TablePath : `${directory}/${partial}`;
      return new Blob([this.fs.readFile(file)], { type: 'text/csv' });
    } catch {
      return null;
    }
  }

  stop() {
    this.screen.detach();
  }
}

function start(name, args = []) {
  if (name !== Practice && !Programs.includes(name)) {
    name = Programs[0];
  }
  run?.stop();
  run = new Run(name, name === Practice ? args : []);
  practice.show(name === Practice);
  for (const button of elements.picker.querySelectorAll('button')) {
    button.setAttribute('aria-pressed', String(button.dataset.program === name));
  }
  const url = new URL(location.href);
  url.searchParams.set('program', name);
  if (name === Practice && args.length > 0) {
    url.searchParams.set('args', args.join(' '));
  } else {
    url.searchParams.delete('args');
  }
  history.replaceState(null, '', url);
  const started = run;
  started.start(environmentFromQuery()).catch((error) => started.failed(error));
}

function sendKey(event) {
  if (run && (run.phase === 'running' || run.phase === 'waiting')) {
    run.key(event);
  }
}

function sendMapped(mapped) {
  if (mapped === RecordEvent) {
    run?.toggleRecording();
  } else {
    sendKey(mapped);
  }
}

const FunctionKey = /^F([1-9]|1[0-2])$/;

// The keys the lab claims reach the program wherever the focus is on the
// page: on the picture every key it has a use for, elsewhere its function
// keys (F5 pauses, and does not reload the page, with a button focused).
// The browser keeps the keys the key table leaves it (F11, F12).
document.addEventListener('keydown', (event) => {
  const onPicture = event.target === elements.canvas;
  if (!onPicture && !FunctionKey.test(event.key)) {
    return;
  }
  const mapped = eventForKey(event);
  if (mapped === null || (!onPicture && (mapped >>> 24) === EventKind.Text)) {
    return;
  }
  event.preventDefault();
  sendMapped(mapped);
}, true);
elements.canvas.addEventListener('pointerdown', () => elements.canvas.focus());

// A touch keyboard types into this field; each character goes on to the program.
elements.typeIn.addEventListener('input', () => {
  for (const character of elements.typeIn.value) {
    sendKey(encodeEvent(EventKind.Text, character.codePointAt(0)));
  }
  elements.typeIn.value = '';
});
elements.typeIn.addEventListener('keydown', (event) => {
  const mapped = eventForKey(event);
  if (mapped !== null && (mapped >>> 24) !== EventKind.Text && !FunctionKey.test(event.key)) {
    event.preventDefault();
    sendMapped(mapped);
  }
});

// After a button, the keys go to the picture again: an Enter typed next is
// the program's, not a second press of the button.
function backToPicture() {
  if (!elements.canvas.hidden) {
    elements.canvas.focus({ preventScroll: true });
  }
}

for (const button of document.querySelectorAll('[data-key]')) {
  button.addEventListener('click', () => {
    sendKey(editKeyEvent(EditKey[button.dataset.key]));
    backToPicture();
  });
}

elements.picker.addEventListener('click', (event) => {
  const button = event.target.closest('button[data-program]');
  if (button) {
    start(button.dataset.program);
  }
});
elements.restart.addEventListener('click', () => start(run?.name, run?.args));
elements.screenshot.addEventListener('click', async () => {
  if (!run) {
    return;
  }
  run.screenshots += 1;
  backToPicture();
  const blob = await run.screen.screenshot();
  if (blob) {
    download(blob, `${run.name}-${run.screenshots}.png`);
  }
});
elements.record.addEventListener('click', () => {
  run?.toggleRecording();
  backToPicture();
});
for (const button of document.querySelectorAll('[data-control]')) {
  button.addEventListener('click', () => {
    if (run && (run.phase === 'running' || run.phase === 'waiting')) {
      run.screen.control(Control[button.dataset.control]);
    }
    backToPicture();
  });
}
elements.stepsCsv.addEventListener('click', () => {
  const blob = run?.stepsCsv();
  if (blob) {
    download(blob, `${run.name}-steps.csv`);
  }
});
elements.comparisonCsv.addEventListener('click', () => {
  const panel = textView.panel('comparison');
  const { columns, rows } = panel ?? { columns: [], rows: [] };
  download(new Blob([csvOf(columns, rows)], { type: 'text/csv' }), `${run.name}-comparison.csv`);
});

// Works offline once loaded: a service worker keeps this build's files,
// the page's own and those of each program run; all of them when asked.
const worker = 'serviceWorker' in navigator && location.protocol.startsWith('http')
  ? navigator.serviceWorker : null;
const build = boot.build.split('/').filter(Boolean).pop();

// Asks this build's worker; resolves with its answer, or null when the
// active worker is another build's (its own page will ask it).
async function askWorker(message) {
  const registration = await worker.ready;
  const channel = new MessageChannel();
  const answer = new Promise((resolve) => {
    channel.port1.onmessage = (event) => resolve(event.data);
  });
  registration.active.postMessage({ build, ...message }, [channel.port2]);
  return Promise.race([answer, new Promise((resolve) => {
    worker.addEventListener('controllerchange', () => resolve(null), { once: true });
  })]);
}

// The worker starts once the first picture is up, not to compete with it:
// it then keeps what the page has run.
let registered = false;
const used = new Set();
function keepForOffline(names) {
  names.forEach((name) => used.add(name));
  if (!worker) {
    return;
  }
  if (!registered) {
    registered = true;
    worker.register('sw.js').catch(() => {});
  }
  askWorker({ keep: [...used] }).then(showKept, () => {});
}

function showKept(answer) {
  if (!answer?.kept) {
    return;
  }
  const all = [...Programs, Practice].every((name) => answer.kept.includes(name));
  elements.keepOffline.hidden = false;
  elements.keepOffline.disabled = all;
  if (all) {
    elements.keepOffline.textContent = 'All programs are kept for offline use';
  }
}

if (worker) {
  // A new build's worker took over: it keeps what this page runs, too.
  worker.addEventListener('controllerchange', () => keepForOffline([]));
  elements.keepOffline.addEventListener('click', () => {
    elements.keepOffline.disabled = true;
    elements.keepOffline.textContent = 'Keeping all programs for offline use…';
    askWorker({ keep: [...Programs, Practice] }).then((answer) => {
      if (answer?.failed) {
        elements.keepOffline.disabled = false;
        elements.keepOffline.textContent = `Not kept (${answer.failed}): try again`;
      }
      showKept(answer);
    }, () => {});
  });
}

// What a page needs to run a program of its own on a canvas of its own
// (the browser tests and benchmarks do): the page's modules come as this
// one file.
export {
  EditKey, Screen, TablePath, editKeyEvent, startProgram,
};

// For the browser tests, and for anyone curious in the console.
window.rasterlab = {
  start,
  build,
  get run() {
    return run;
  },
  // What the practice view says of itself, name by name.
  get practice() {
    return practice.state;
  },
  picture() {
    const { canvas } = run.screen.picture;
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return { width: canvas.width, height: canvas.height, data };
  },
};

if (window.rasterlabBoot) {
  const query = new URLSearchParams(location.search);
  start(query.get('program') ?? Programs[0], practiceArguments(query.get('args')));
}
