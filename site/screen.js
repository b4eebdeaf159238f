// The page's half of the canvas display: shows the frames the program hands
// over and queues for it the keys typed on the canvas, the watching
// controls, the pointer and the wheel. The program's side is
// screen/web/canvas_display.cpp; an event is one number, its kind in the top
// byte and a small value below, and the pointer, the wheel and the frame size
// carry two more numbers (canvas_events.hpp).

export const EventKind = Object.freeze({
  Text: 1,
  Backspace: 2,
  Escape: 3,
  Enter: 4,
  Break: 5,
  Control: 6,
  Pointer: 7,
  PointerLeft: 8,
  Wheel: 9,
  Resize: 10,
});

// The presentation layer's controls, in the order of its Control numbers.
export const Control = Object.freeze({
  Help: 0,
  InfoLine: 1,
  Magnifier: 2,
  Pause: 3,
  Slower: 4,
  Faster: 5,
  Record: 6,
  StepBack: 7,
  StepForward: 8,
  PictureStart: 9,
  LiveEnd: 10,
  ZoomIn: 11,
  ZoomOut: 12,
  TableView: 13,
  TablePageUp: 14,
  TablePageDown: 15,
});

const KindShift = 24;
const WheelBias = 1 << 23;
// Keys typed while the program draws wait here; a full queue drops them, as
// the program's own keyboard buffer does.
const QueueLimit = 1024;

export function encodeEvent(kind, value = 0) {
  return ((kind << KindShift) | value) >>> 0;
}

// The keys of the watching controls, as in the window. None is a key the
// line editor uses, so they never collide with typing at a prompt.
function controlForKey(event) {
  switch (event.key) {
    case 'F1': return Control.Help;
    case 'F2': return Control.InfoLine;
    case 'F3': return Control.Magnifier;
    case 'F4': return event.shiftKey ? Control.ZoomOut : Control.ZoomIn;
    case 'F5': case 'Pause': return Control.Pause;
    case 'F6': return Control.Slower;
    case 'F7': return Control.Faster;
    case 'F8': return Control.Record;
    case 'F9': return Control.TableView;
    case 'PageUp': return Control.TablePageUp;
    case 'PageDown': return Control.TablePageDown;
    case 'ArrowLeft': return Control.StepBack;
    case 'ArrowRight': return Control.StepForward;
    case 'Home': return Control.PictureStart;
    case 'End': return Control.LiveEnd;
    default: return null;
  }
}

// What a key press means to the program, or null for a key it has no use for.
export function eventForKey(event) {
  if (event.isComposing) {
    return null;
  }
  const ctrl = event.ctrlKey && !event.altKey;
  // By the key's place, so that Ctrl+C is Break on a Russian layout too.
  if (ctrl && (event.code === 'KeyC' || event.key === 'c' || event.key === 'C')) {
    return encodeEvent(EventKind.Break);
  }
  if (event.key === 'Cancel' || (event.ctrlKey && event.key === 'Pause')) {
    return encodeEvent(EventKind.Break);
  }
  switch (event.key) {
    case 'Enter':
      return encodeEvent(EventKind.Enter);
    case 'Backspace':
      return encodeEvent(EventKind.Backspace);
    case 'Escape':
      return encodeEvent(EventKind.Escape);
    default:
      break;
  }
  const control = controlForKey(event);
  if (control !== null) {
    // Held down, only the steps and the table's pages repeat.
    const steps = [Control.StepBack, Control.StepForward, Control.TablePageUp,
      Control.TablePageDown].includes(control);
    return event.repeat && !steps ? null : encodeEvent(EventKind.Control, control);
  }
  if (ctrl || event.metaKey) {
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

  put(frame, frameWidth, frameHeight, picture, width, height) {
    resize(this.canvas, width, height);
    this.context.putImageData(new ImageData(new Uint8ClampedArray(picture), width, height), 0, 0);
    resize(this.frame, frameWidth, frameHeight);
    this.frameContext.putImageData(
      new ImageData(new Uint8ClampedArray(frame), frameWidth, frameHeight), 0, 0);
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
  } = {}) {
    this.canvas = canvas;
    this.picture = new Picture();
    this.queue = [];
    this.wake = null;
    this.onOpen = onOpen;
    this.onClose = onClose;
    this.onWait = onWait;
    this.onWatchedRoutines = onWatchedRoutines;
    this.detached = false;
    this.frames = 0;
    this.screenSize = null;
    this.frameSize = null;
    this.resizeObserver = new ResizeObserver(() => this.fit());
    this.resizeObserver.observe(canvas);
    this.channel = new MessageChannel();
    this.yields = [];
    this.channel.port1.onmessage = () => this.yields.shift()?.();
    this.listening = new AbortController();
    const signal = this.listening.signal;
    // Mouse, pen and touch alike: the pointer over the picture shows in the
    // info line and places the magnifier.
    canvas.addEventListener('pointermove', (event) => this.pointerAt(event), { signal });
    canvas.addEventListener('pointerdown', (event) => this.pointerAt(event), { signal });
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

  // The program declared routines whose values it can show: their table
  // view (F9) has something to show.
  watchedRoutines() {
    if (!this.detached) {
      this.onWatchedRoutines();
    }
  }

  show(frame, frameWidth, frameHeight, picture, width, height) {
    if (this.detached) {
      return;
    }
    this.picture.put(frame, frameWidth, frameHeight, picture, width, height);
    this.frames += 1;
    this.paint();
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
      return new Promise((resolve) => {
        this.yields.push(resolve);
        this.channel.port2.postMessage(0);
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
    if (this.queue.length + words.length > QueueLimit && words[0] !== encodeEvent(EventKind.Break)) {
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
    this.push(encodeEvent(EventKind.Break));
    this.detached = true;
    this.resizeObserver.disconnect();
    this.listening.abort();
  }

  fit() {
    const ratio = window.devicePixelRatio || 1;
    const box = this.canvas.getBoundingClientRect();
    const width = Math.max(1, Math.round(box.width * ratio));
    const height = Math.max(1, Math.round(box.height * ratio));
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
