// The page's half of the canvas display: shows the frames the program hands
// over and queues the keys typed on the canvas for it. The program's side is
// screen/web/canvas_display.cpp; an event is one number, its kind in the top
// byte and a Unicode character below (canvas_events.hpp).

export const EventKind = Object.freeze({
  Text: 1,
  Backspace: 2,
  Escape: 3,
  Enter: 4,
  Break: 5,
});

const KindShift = 24;
// Keys typed while the program draws wait here; a full buffer drops them, as
// the program's own keyboard buffer does.
const QueueLimit = 256;

export function encodeEvent(kind, value = 0) {
  return ((kind << KindShift) | value) >>> 0;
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
  if (ctrl || event.metaKey) {
    return null;  // the browser's own shortcuts
  }
  const characters = [...event.key];
  if (characters.length !== 1) {
    return null;  // a named key: Shift, F5, ArrowLeft, ...
  }
  return encodeEvent(EventKind.Text, characters[0].codePointAt(0));
}

// The screen as the program shows it, at its own size, kept apart from the
// scaled canvas on the page: screenshots and the tests read this one.
class Picture {
  constructor() {
    this.canvas = document.createElement('canvas');
    this.context = this.canvas.getContext('2d');
    this.enlarged = document.createElement('canvas');
    this.enlargedContext = this.enlarged.getContext('2d');
  }

  put(rgba, width, height) {
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
    }
    const image = new ImageData(new Uint8ClampedArray(rgba), width, height);
    this.context.putImageData(image, 0, 0);
  }

  // Enlarged by whole factors without smoothing, then fitted smoothly, as
  // the window does: only the last fraction of the scaling blurs.
  drawInto(target) {
    const { width, height } = this.canvas;
    const context = target.getContext('2d');
    if (width === 0 || height === 0) {
      return;
    }
    const factorX = Math.max(1, Math.floor(target.width / width));
    const factorY = Math.max(1, Math.floor(target.height / height));
    if (this.enlarged.width !== width * factorX || this.enlarged.height !== height * factorY) {
      this.enlarged.width = width * factorX;
      this.enlarged.height = height * factorY;
    }
    this.enlargedContext.imageSmoothingEnabled = false;
    this.enlargedContext.drawImage(this.canvas, 0, 0, this.enlarged.width, this.enlarged.height);
    const exact = this.enlarged.width === target.width && this.enlarged.height === target.height;
    context.imageSmoothingEnabled = !exact;
    context.imageSmoothingQuality = 'high';
    context.drawImage(this.enlarged, 0, 0, target.width, target.height);
  }
}

// The picture is 4:3 on the page, as a VGA monitor showed every mode: each
// whole factor first, then smooth to the canvas's size in device pixels.
export class Screen {
  constructor(canvas, { onOpen = () => {}, onClose = () => {}, onWait = () => {} } = {}) {
    this.canvas = canvas;
    this.picture = new Picture();
    this.queue = [];
    this.wake = null;
    this.onOpen = onOpen;
    this.onClose = onClose;
    this.onWait = onWait;
    this.detached = false;
    this.frames = 0;
    this.resizeObserver = new ResizeObserver(() => this.fit());
    this.resizeObserver.observe(canvas);
    this.channel = new MessageChannel();
    this.yields = [];
    this.channel.port1.onmessage = () => this.yields.shift()?.();
  }

  // The calls the program makes (Module.rasterlabScreen).
  open(width, height) {
    if (this.detached) {
      return false;
    }
    this.onOpen(width, height);
    this.fit();
    return true;
  }

  close() {
    this.onClose();
  }

  show(rgba, width, height) {
    if (this.detached) {
      return;
    }
    this.picture.put(rgba, width, height);
    this.frames += 1;
    this.paint();
  }

  poll() {
    return this.queue.length > 0 ? this.queue.shift() : 0;
  }

  // Resolves when an event is queued or after timeoutMs (never, if
  // negative). Zero only lets the browser paint and deliver its events.
  wait(timeoutMs) {
    if (timeoutMs < 0 && this.queue.length === 0) {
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

  // The page's side.
  push(event) {
    if (this.queue.length >= QueueLimit && event !== encodeEvent(EventKind.Break)) {
      return;
    }
    this.queue.push(event);
    this.wake?.();
  }

  // This run is over, or being replaced: a program still waiting is told to
  // stop, and nothing it does reaches the page again.
  detach() {
    this.push(encodeEvent(EventKind.Break));
    this.detached = true;
    this.resizeObserver.disconnect();
  }

  fit() {
    const ratio = window.devicePixelRatio || 1;
    const box = this.canvas.getBoundingClientRect();
    const width = Math.max(1, Math.round(box.width * ratio));
    const height = Math.max(1, Math.round(box.height * ratio));
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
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
