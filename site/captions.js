// What the program writes, for a screen reader: the texts of its trace
// (RASTERLAB_TRACE), read each time it waits. Write and WriteLn are its
// captions and prompts, OutTextXY its labels on the picture.

const TextCall = /^(Write|WriteLn|OutTextXY)\((.*)\)$/;

// The quoted strings of a trace line's arguments, unescaped.
export function quotedArguments(args) {
  const texts = [];
  let i = 0;
  while (i < args.length) {
    if (args[i] !== '"') {
      i += 1;
      continue;
    }
    let text = '';
    i += 1;
    while (i < args.length && args[i] !== '"') {
      if (args[i] === '\\' && args[i + 1] === 'x') {
        text += String.fromCharCode(parseInt(args.slice(i + 2, i + 4), 16));
        i += 4;
      } else if (args[i] === '\\') {
        text += args[i + 1] ?? '';
        i += 2;
      } else {
        text += args[i];
        i += 1;
      }
    }
    texts.push(text);
    i += 1;
  }
  return texts;
}

// Turns trace lines into the lines of text they write: Write continues a
// line, WriteLn ends it, each OutTextXY is a line of its own.
export function textOfTrace(traceLines) {
  const lines = [];
  let current = '';
  for (const line of traceLines) {
    const match = TextCall.exec(line);
    if (!match) {
      continue;
    }
    const texts = quotedArguments(match[2]);
    if (match[1] === 'OutTextXY') {
      lines.push(...texts);
      continue;
    }
    current += texts.join('');
    if (match[1] === 'WriteLn') {
      lines.push(current);
      current = '';
    }
  }
  if (current !== '') {
    lines.push(current);
  }
  return lines.map((line) => line.trim()).filter((line) => line !== '');
}

// Reads the trace file of a running program as it grows.
export class TraceReader {
  constructor(fs, path) {
    this.fs = fs;
    this.path = path;
    this.offset = 0;
    this.partial = '';
    this.decoder = new TextDecoder();
  }

  // The lines of text written since the last call.
  take() {
    let bytes;
    try {
      bytes = this.fs.readFile(this.path);
    } catch {
      return [];  // not written yet
    }
    const fresh = bytes.subarray(this.offset);
    this.offset = bytes.length;
    const text = this.partial + this.decoder.decode(fresh, { stream: true });
    const lines = text.split('\n');
    this.partial = lines.pop();
    return textOfTrace(lines);
  }
}
