// The practice view on the page: a "Practice" choice beside the programs,
// and under the picture an HTML form of the drawn routine's inputs, kept in
// step with the view. The program says with each frame what the view holds
// (its routine, its inputs' names and values, what it says, whether it
// predicts), and the form hands typed inputs back to it, as the window's
// own form does: the program reads them as it reads its command line,
// refuses them with their reason, or draws them at once. A change of
// routine starts the program again with it. Dragging an end point, and
// picking the next pixel, happen on the picture itself (mouse, pen or
// finger), in the program.

import { Control } from './screen.js';

const Name = 'practice';

// What a link may ask the practice program to draw (?program=practice&args=…):
// routine names, whole numbers and its two options, no more than a command
// line's worth.
export function practiceArguments(text) {
  const words = (text ?? '').split(/\s+/).filter((word) => word !== '');
  const fits = (word) => /^-?[0-9]{1,6}$/.test(word) || /^[A-Za-z]{1,24}$/.test(word)
    || word === '--predict' || word === '--compare';
  return words.length <= 40 && words.every(fits) ? words : [];
}

// "name=value" lines, as the view writes them.
function parseState(text) {
  const state = {};
  for (const line of text.split('\n')) {
    const at = line.indexOf('=');
    if (at > 0) {
      state[line.slice(0, at)] = line.slice(at + 1);
    }
  }
  return state;
}

function element(tag, properties = {}, ...children) {
  const made = Object.assign(document.createElement(tag), properties);
  made.append(...children);
  return made;
}

export class PracticePanel {
  // picker: the programs' list; after: what the form follows; actions:
  // start(args) runs the practice program anew, send(words) hands inputs
  // to the running one, control(c) a watching control.
  constructor(picker, after, actions) {
    this.actions = actions;
    this.state = {};
    this.canvas = document.getElementById('screen');
    this.button = element('button', { type: 'button' }, Name,
      element('span', { textContent: 'any segment or circle: drag, retype, predict' }));
    this.button.dataset.program = Name;
    this.button.setAttribute('aria-pressed', 'false');
    picker.append(element('li', {}, this.button));

    this.routine = element('select', { name: 'routine' });
    this.compared = element('select', { name: 'compared' });
    this.inputs = element('fieldset', { className: 'practice-inputs' },
      element('legend', { textContent: 'Inputs' }));
    this.predict = element('button', { type: 'button', textContent: 'Predict the next pixel' });
    this.predict.setAttribute('aria-pressed', 'false');
    this.message = element('p', { className: 'practice-message' });
    this.message.setAttribute('role', 'status');
    this.form = element('form', { id: 'practice', hidden: true },
      element('label', {}, 'Routine ', this.routine),
      element('label', {}, 'drawn over by ', this.compared),
      this.inputs,
      element('button', { type: 'submit', textContent: 'Draw' }),
      this.predict,
      this.message);
    this.form.setAttribute('aria-label', 'Practice: the routine and its inputs');
    after.after(this.form);

    this.form.addEventListener('submit', (event) => {
      event.preventDefault();
      this.draw();
    });
    this.predict.addEventListener('click', () => this.actions.control(Control.Predict));
    for (const select of [this.routine, this.compared]) {
      select.addEventListener('change', () => this.restart());
    }
    // A finger that drags an end point keeps it, even off the picture.
    this.canvas.addEventListener('pointerdown', (event) => {
      if (!this.form.hidden) {
        this.canvas.setPointerCapture?.(event.pointerId);
      }
    });
  }

  // The practice program runs, or another does.
  show(practising) {
    this.form.hidden = !practising;
    // The picture's own gestures: no scrolling or zooming of the page
    // while a finger drags on it.
    this.canvas.style.touchAction = practising ? 'none' : '';
    if (!practising) {
      this.state = {};
    }
  }

  // What the view says with its frame.
  update(text) {
    const state = parseState(text);
    const previous = this.state;
    this.state = state;
    if (state.routines !== previous.routines) {
      this.fillRoutines(state.routines.split(' ').filter((name) => name !== ''));
    }
    this.routine.value = state.routine;
    this.compared.value = state.compared ?? '';
    if (state.names !== previous.names || state.inputs !== previous.inputs) {
      this.fillInputs(state.names.split(' '), state.inputs.split(' '));
    }
    if (state.message !== previous.message) {
      this.message.textContent = state.message;
    }
    this.message.dataset.tone = state.tone;
    this.predict.setAttribute('aria-pressed', String(state.predict === '1'));
  }

  fillRoutines(names) {
    this.routine.replaceChildren(...names.map((name) => element('option', { value: name, textContent: name })));
    this.compared.replaceChildren(element('option', { value: '', textContent: 'none' }),
      ...names.map((name) => element('option', { value: name, textContent: name })));
  }

  // One field an input, unless one is being typed into.
  fillInputs(names, values) {
    const typing = this.inputs.contains(document.activeElement);
    if (typing && this.inputs.querySelectorAll('input').length === names.length) {
      return;
    }
    const fields = names.map((name, i) => element('label', {}, `${name} `,
      element('input', {
        name, value: values[i] ?? '', inputMode: 'numeric', autocomplete: 'off', size: 6,
      })));
    this.inputs.replaceChildren(element('legend', { textContent: 'Inputs' }), ...fields);
  }

  words() {
    return [...this.inputs.querySelectorAll('input')].map((input) => input.value.trim() || '0');
  }

  // The inputs typed, to the program drawing: it refuses them or draws them.
  draw() {
    if (this.routine.value !== this.state.routine
      || this.compared.value !== (this.state.compared ?? '')) {
      this.restart();
      return;
    }
    this.actions.send(this.words().join(' '));
  }

  // Another routine: the program again, on the inputs as they stand if it
  // takes as many, else on its own.
  restart() {
    const args = [this.routine.value || 'BresenhamLine'];
    if (this.routine.value === this.state.routine) {
      args.push(...this.words());
    }
    if (this.compared.value) {
      args.push('--compare', this.compared.value);
    }
    if (this.state.predict === '1') {
      args.push('--predict');
    }
    this.actions.start(practiceArguments(args.join(' ')));
  }
}

