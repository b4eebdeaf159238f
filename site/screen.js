// The page's half of the canvas backend: shows the frames the program hands
// over and queues for it the keys typed on the canvas, the watching
// controls, the pointer and the wheel. The program's side is
// screen/web/canvas_backend.cpp; an event is one number, its kind in the top
// byte and a small value below, and the pointer, the wheel and the frame size
// carry two more numbers (canvas_events.hpp). What each key does comes from
// keys.js, generated from the library's key table.

import { Control, EditKey, EventKind, KeyBindings, Modifier } from './keys.js';

export { Control, EditKey, EventKind };

const KindShift = 24;
const WheelBias = 1 << 23;
// The 4:3 picture at scale 1, in device pixels, whatever the mode.
const PictureWidth = 640;
const PictureHeight = 480;
// How much smaller than its stage a sharp picture may be.
const NearEnough = 0.8;
// Keys typed while the program draws wait here; a full queue drops them, as
// the program's own keyboard buffer does.
const QueueLimit = 1024;
// How long the program waits for its first picture to be painted, at most.
const FirstPaintLongest = 100;

export function encodeEvent(kind, value = 0) {
  return ((kind << KindShift) | value) >>> 0;
}

// A key for the program's line editor: EditKey.Enter, EditKey.Break, ...
export function editKeyEvent(key) {
  return encodeEvent(EventKind.Key, key);
}

const BreakEvent = editKeyEvent(EditKey.Break);

function sameKey(binding, event) {
  const named = binding.key.length === 1
    ? binding.key === event.key.toLowerCase() : binding.key === event.key;
  // By the key's place too, so that Ctrl+C is Break on a Russian layout.
  return named || (binding.place !== null && binding.place === event.code);
}

// What the key table says a key press does on the page: the binding with
// modifiers that are all down, else the plain one; null for none.
function bindingFor(event) {
  const held = (event.shiftKey ? Modifier.Shift : 0) | (event.ctrlKey ? Modifier.Ctrl : 0)
    | (event.altKey ? Modifier.Alt : 0);
  let plain = null;
  for (const binding of KeyBindings) {
    if (!sameKey(binding, event) || (held & binding.modifiers) !== binding.modifiers
      || (held & binding.refused) !== 0) {
      continue;
    }
    if (binding.modifiers !== 0) {
      return binding;
    }
    plain ??= binding;
  }
  return plain;
}

// What a key press means to the program, or null for a key it has no use for.
export function eventForKey(event) {
  if (event.isComposing) {
    return null;
  }
  const binding = bindingFor(event);
  if (binding !== null) {
    return event.repeat && !binding.repeats ? null : encodeEvent(binding.kind, binding.value);
  }
  if ((event.ctrlKey && !event.altKey) || event.metaKey) {
    return null;  // the browser's own shortcuts
  }
  const characters = [...event.key];
  if (characters.length !== 1) {
    return null;  // a named key: Shift, Tab, ArrowUp, ...
  }
  return encodeEvent(EventKind.Text, characters[0].codePointAt(0));
}

// What the program shows: the presentation layer's frame (the picture
// enlarged by whole factors, with the info line, the magnifier, the help),
// and the screen itself at its own size, which screenshots and the tests read.
class Picture {
  constructor() {
    this.canvas = document.createElement('canvas');
    this.context = this.canvas.getContext('2d');
    this.frame = document.createElement('canvas');
    this.frameContext = this.frame.getContext('2d');
  }

  // frame and picture are views of the program's memory, read in place:
  // putImageData copies them before the program runs on.
  put(frame, frameWidth, frameHeight, picture, width, height) {
    resize(this.canvas, width, height);
    this.context.putImageData(new ImageData(clamped(picture), width, height), 0, 0);
    resize(this.frame, frameWidth, frameHeight);
    this.frameContext.putImageData(new ImageData(clamped(frame), frameWidth, frameHeight), 0, 0);
  }

  // The frame, already enlarged by whole factors, fitted smoothly to the
  // target: only the last fraction of the scaling blurs, as in the window.
  drawInto(target) {
    if (this.frame.width === 0 || this.frame.height === 0) {
      return;
    }
    const context = target.getContext('2d');
    const exact = this.frame.width === target.width && this.frame.height === target.height;
    context.imageSmoothingEnabled = !exact;
    context.imageSmoothingQuality = 'high';
    context.drawImage(this.frame, 0, 0, target.width, target.height);
  }
}

const clamped = (bytes) => new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.length);

function resize(canvas, width, height) {
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
}

// The largest whole multiple of the screen in each direction that fits the
// target: the frame the presentation layer is asked for.
export function enlargedSize(screenWidth, screenHeight, targetWidth, targetHeight) {
  return {
    width: screenWidth * Math.max(1, Math.floor(targetWidth / screenWidth)),
    height: screenHeight * Math.max(1, Math.floor(targetHeight / screenHeight)),
  };
}

// The picture is 4:3 on the page, as a VGA monitor showed every mode: the
// frame is the screen enlarged by whole factors to about the canvas's size
// in device pixels, then fitted smoothly.
export class Screen {
  constructor(canvas, {
    onOpen = () => {}, onClose = () => {}, onWait = () => {}, onWatchedRoutines = () => {},
    onText = () => {}, onPractice = () => {},
  } = {}) {
    this.canvas = canvas;
    this.picture = new Picture();
    this.queue = [];
    this.wake = null;
    this.onOpen = onOpen;
    this.onClose = onClose;
    this.onWait = onWait;
    this.onWatchedRoutines = onWatchedRoutines;
    this.onText = onText;
    this.onPractice = onPractice;
    this.detached = false;
    this.tableOffered = false;
    this.frames = 0;
    this.firstUnpainted = false;
    this.screenSize = null;
    this.frameSize = null;
    this.resizeObserver = new ResizeObserver(() => this.fit());
    this.resizeObserver.observe(canvas.parentElement ?? canvas);
    this.channel = new MessageChannel();
    this.yields = [];
    this.channel.port1.onmessage = () => this.yields.shift()?.();
    this.listening = new AbortController();
    const signal = this.listening.signal;
    // Mouse, pen and touch alike: the pointer over the picture shows in the
    // info line and places the magnifier.
    canvas.addEventListener('pointermove', (event) => this.pointerAt(event), { signal });
    canvas.addEventListener('pointerdown', (event) => {
      this.pointerAt(event);
      this.button(EventKind.Press, event);
    }, { signal });
    canvas.addEventListener('pointerup', (event) => this.button(EventKind.Release, event),
      { signal });
    // A finger lifted leaves the picture too; what it touched stays pointed at.
    canvas.addEventListener('pointerleave', (event) => {
      if (event.pointerType !== 'touch') {
        this.pushEvent(EventKind.PointerLeft);
      }
    }, { signal });
    canvas.addEventListener('wheel', (event) => this.wheel(event), { signal, passive: false });
  }

  // The calls the program makes (Module.rasterlabScreen).
  open(width, height) {
    if (this.detached) {
      return false;
    }
    this.screenSize = { width, height };
    this.frameSize = null;
    this.onOpen(width, height);
    this.fit();
    return true;
  }

  close() {
    this.screenSize = null;
    this.onClose();
  }

  // text: the view model beside the picture (JSON), when it changed;
  // practice: the practice view's state, for the page's form.
  show(frame, frameWidth, frameHeight, picture, width, height, hasTable = false, text = null,
    practice = null) {
    if (this.detached) {
      return;
    }
    if (text !== null) {
      this.onText(JSON.parse(text));
    }
    // Whatever the page makes of the practice state, nothing may be thrown
    // back through the program's frames.
    if (practice !== null) {
      try {
        this.onPractice(practice);
      } catch (error) {
        setTimeout(() => { throw error; });
      }
    }
    // The program declared routines whose values it can show: their table
    // view (F9) has something to show.
    if (hasTable && !this.tableOffered) {
      this.tableOffered = true;
      this.onWatchedRoutines();
    }
    this.picture.put(frame, frameWidth, frameHeight, picture, width, height);
    this.frames += 1;
    this.paint();
    this.firstUnpainted = this.frames === 1;
  }

  poll() {
    return this.queue.length > 0 ? this.queue.shift() : 0;
  }

  // Resolves when an event is queued or after timeoutMs (never, if
  // negative). Zero only lets the browser paint and deliver its events.
  // forKey: the program waits for a key (else for its pace, or paused).
  wait(timeoutMs, forKey = false) {
    if (forKey && this.queue.length === 0) {
      this.onWait();  // which may answer at once
    }
    if (this.queue.length > 0) {
      return Promise.resolve();
    }
    if (timeoutMs === 0) {
      // A message, not a timer: timers are held back to 4 ms when nested.
      // The first picture is painted before the program draws on (a message
      // alone may come back before the browser paints): after the next
      // animation frame, or a little later where the page is hidden and
      // paints none.
      let sent = false;
      const yieldNow = () => {
        if (!sent) {
          sent = true;
          this.channel.port2.postMessage(0);
        }
      };
      const firstPicture = this.firstUnpainted;
      this.firstUnpainted = false;
      return new Promise((resolve) => {
        this.yields.push(resolve);
        if (firstPicture) {
          requestAnimationFrame(yieldNow);
          setTimeout(yieldNow, FirstPaintLongest);
        } else {
          yieldNow();
        }
      });
    }
    return new Promise((resolve) => {
      let timer = null;
      this.wake = () => {
        clearTimeout(timer);
        this.wake = null;
        resolve();
      };
      if (timeoutMs > 0) {
        timer = setTimeout(this.wake, timeoutMs);
      }
    });
  }

  // The page's side: an event word, and the words that go with it.
  push(...words) {
    if (this.queue.length + words.length > QueueLimit && words[0] !== BreakEvent) {
      return;
    }
    this.queue.push(...words);
    this.wake?.();
  }

  pushEvent(kind, value = 0, ...words) {
    this.push(encodeEvent(kind, value), ...words);
  }

  control(control) {
    this.pushEvent(EventKind.Control, control);
  }

  // Text for the program as one event: its length, then a word a byte
  // (printable ASCII, as much as the program takes).
  pushText(kind, text) {
    const bytes = [...text].map((c) => c.charCodeAt(0)).filter((b) => b >= 0x20 && b < 0x7F)
      .slice(0, 31);
    this.pushEvent(kind, bytes.length, ...bytes);
  }

  // A point of the canvas in frame pixels, or null outside the frame.
  framePoint(event) {
    const box = this.canvas.getBoundingClientRect();
    const frame = this.picture.frame;
    if (box.width <= 0 || box.height <= 0 || frame.width === 0) {
      return null;
    }
    const x = Math.floor(((event.clientX - box.left) / box.width) * frame.width);
    const y = Math.floor(((event.clientY - box.top) / box.height) * frame.height);
    return x >= 0 && y >= 0 && x < frame.width && y < frame.height ? { x, y } : null;
  }

  pointerAt(event) {
    const point = this.framePoint(event);
    if (point) {
      this.pushEvent(EventKind.Pointer, 0, point.x, point.y);
    } else {
      this.pushEvent(EventKind.PointerLeft);
    }
  }

  // The main button (a finger, a pen) down or up over the picture.
  button(kind, event) {
    const point = this.framePoint(event);
    if (point && event.button === 0) {
      this.pushEvent(kind, 0, point.x, point.y);
    }
  }

  wheel(event) {
    const point = this.framePoint(event);
    if (!point || event.deltaY === 0) {
      return;
    }
    event.preventDefault();  // the wheel zooms the magnifier, not the page
    const steps = event.deltaY < 0 ? 1 : -1;
    this.pushEvent(EventKind.Wheel, steps + WheelBias, point.x, point.y);
  }

  // This run is over, or being replaced: a program still waiting is told to
  // stop, and nothing it does reaches the page again.
  detach() {
    this.push(BreakEvent);
    this.detached = true;
    this.resizeObserver.disconnect();
    this.listening.abort();
  }

  // The canvas in its stage: a whole multiple of the 4:3 picture (640x480
  // device pixels for every mode) when one comes within a fifth of the
  // stage's width, as the window opens at one, so that the picture is sharp
  // across; else the whole stage. The frame the presentation layer is asked
  // for is then the screen enlarged by whole factors, and only the rest of
  // the way is smooth.
  fit() {
    const ratio = window.devicePixelRatio || 1;
    const stage = (this.canvas.parentElement ?? this.canvas).getBoundingClientRect();
    const across = Math.max(1, Math.round(stage.width * ratio));
    const down = Math.max(1, Math.round(stage.height * ratio));
    const whole = Math.floor(Math.min(across / PictureWidth, down / PictureHeight));
    const snapped = whole >= 1 && whole * PictureWidth >= across * NearEnough;
    const width = snapped ? whole * PictureWidth : across;
    const height = snapped ? whole * PictureHeight : down;
    this.canvas.style.width = snapped ? `${width / ratio}px` : '';
    this.canvas.style.height = snapped ? `${height / ratio}px` : '';
    resize(this.canvas, width, height);
    if (this.screenSize && !this.detached) {
      const wanted = enlargedSize(this.screenSize.width, this.screenSize.height, width, height);
      if (wanted.width !== this.frameSize?.width || wanted.height !== this.frameSize?.height) {
        this.frameSize = wanted;
        this.pushEvent(EventKind.Resize, 0, wanted.width, wanted.height);
      }
    }
    this.paint();
  }

  paint() {
    this.picture.drawInto(this.canvas);
  }

  // The screen as a PNG file, at the program's own size.
  screenshot() {
    return new Promise((resolve) => this.picture.canvas.toBlob(resolve, 'image/png'));
  }
}
