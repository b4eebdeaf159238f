// The page: picks a program, runs it on the canvas, shows its text-mode
// output and its end, mirrors what it writes into a live region, and offers
// screenshots and recordings as downloads. Everything stays on this page:
// no cookies, no storage, no other host.

import { TraceReader } from './captions.js';
import { PracticePanel, practiceArguments } from './practice_panel.js';
import { TracePath, startProgram } from './program.js';
import {
  Control, EditKey, EventKind, Screen, editKeyEvent, encodeEvent, eventForKey,
} from './screen.js';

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
  typeIn: $('type-in'),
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

const factories = new Map();
let run = null;
let runs = 0;

function loadFactory(name) {
  if (!factories.has(name)) {
    factories.set(name, import(`./${name}.js`).then((module) => module.default));
  }
  return factories.get(name);
}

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

function setStatus(text, { ended = false } = {}) {
  elements.status.textContent = text;
  elements.restart.hidden = !ended;
  document.body.dataset.phase = ended ? 'ended' : run?.phase ?? 'loading';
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
      this.firstPictureMs ??= performance.now() - this.started;
      // Since the page began to load.
      this.firstPictureAt ??= performance.now();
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
    elements.captions.replaceChildren();
    showGraphics(false);
    setStatus(`${this.name} is loading…`);
    const create = await loadFactory(this.name);
    if (run !== this) {
      return;
    }
    this.phase = 'running';
    setStatus(`${this.name} is running`);
    await startProgram(create, {
      screen: this.screen,
      environment,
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
    setStatus(`${this.name} waits for Enter`);
    announce(this.trace?.take() ?? []);
  }

  key(event) {
    const ends = [editKeyEvent(EditKey.Enter), editKeyEvent(EditKey.Break)];
    if (this.phase === 'waiting' && ends.includes(event)) {
      this.phase = 'running';
      setStatus(`${this.name} is running`);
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
    const how = code === null ? 'stopped on an internal error' : `ended with exit code ${code}`;
    setStatus(`${this.name} ${how}`, { ended: true });
    elements.restart.focus({ preventScroll: true });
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
  run.start(environmentFromQuery()).catch(() => {
    if (run?.phase !== 'ended') {
      setStatus(`${name} could not be loaded`, { ended: true });
    }
  });
}

function sendKey(event) {
  if (run && run.phase !== 'ended') {
    run.key(event);
  }
}

elements.canvas.addEventListener('keydown', (event) => {
  const mapped = eventForKey(event);
  if (mapped === null) {
    return;
  }
  event.preventDefault();
  if (mapped === RecordEvent) {
    run?.toggleRecording();
  } else {
    sendKey(mapped);
  }
});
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
  if (mapped !== null && (mapped >>> 24) !== EventKind.Text) {
    event.preventDefault();
    sendKey(mapped);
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
    if (run && run.phase !== 'ended') {
      run.screen.control(Control[button.dataset.control]);
    }
    backToPicture();
  });
}

// Works offline once loaded: a service worker keeps the site's files.
if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
  navigator.serviceWorker.register('sw.js').catch(() => {});
}

// For the browser tests, and for anyone curious in the console.
window.rasterlab = {
  start,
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

const query = new URLSearchParams(location.search);
start(query.get('program') ?? Programs[0], practiceArguments(query.get('args')));
