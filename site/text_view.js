// The program's text beside the picture: the view model the watched
// session hands over with its frames (text_view_json.hpp), laid out as
// HTML, generically: the subtitles, the info line's lines, the help's, and
// each panel's title, lines and table, its highlighted row marked. What the window
// draws into its picture is the same view model; nothing here words it.

const Titles = { subtitles: 'Subtitles', info: 'Info line', help: 'Keys' };

// RFC 4180: a field with a comma, a quote or a line break is quoted, its
// quotes doubled; lines end with CRLF.
export function csvOf(columns, rows) {
  const field = (text) => (/[",\r\n]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text);
  return [columns, ...rows].map((row) => `${row.map(field).join(',')}\r\n`).join('');
}

function element(name, properties = {}, children = []) {
  const made = document.createElement(name);
  Object.assign(made, properties);
  made.append(...children);
  return made;
}

let panelNumber = 0;

function renderPanel(panel) {
  const id = `panel-${panel.id}-${(panelNumber += 1)}`;
  // Its heading names it; only the table's frame is a region, for its
  // scrolling.
  const section = element('section', { className: `panel panel-${panel.id}` });
  section.append(element('h3', { id, textContent: panel.title }));
  if (panel.lines.length > 0) {
    const list = panel.id === 'help' ? element('ul') : element('div');
    for (const line of panel.lines) {
      list.append(element(panel.id === 'help' ? 'li' : 'p', { textContent: line }));
    }
    section.append(list);
  }
  if (panel.columns.length > 0) {
    const head = element('tr', {}, panel.columns.map((name) => {
      const cell = element('th', { textContent: name });
      cell.scope = 'col';
      return cell;
    }));
    const body = element('tbody', {}, panel.rows.map((cells, index) => {
      const row = element('tr', {}, cells.map((text) => element('td', { textContent: text })));
      if (index === panel.highlighted) {
        row.className = 'shown';
        row.setAttribute('aria-current', 'true');
      }
      return row;
    }));
    const table = element('table', {}, [element('thead', {}, [head]), body]);
    table.setAttribute('aria-labelledby', id);
    // Wider than a phone: it scrolls sideways, and so takes the focus.
    const frame = element('div', { className: 'table-frame', tabIndex: 0 }, [table]);
    frame.setAttribute('role', 'region');
    frame.setAttribute('aria-labelledby', id);
    section.append(frame);
  }
  return section;
}

export class TextView {
  constructor(container, echo) {
    this.container = container;
    this.echo = echo;
    this.shown = new Map();  // panel id: { json, element }
    this.view = null;
  }

  // The panels of a view model: the info line and help as panels of lines,
  // then the session's own.
  static panelsOf(view) {
    const lines = (id, texts) => ({
      id, title: Titles[id], lines: texts, columns: [], rows: [], highlighted: -1,
    });
    return [
      ...(view.subtitles?.length > 0 ? [lines('subtitles', view.subtitles)] : []),
      ...(view.info.length > 0 ? [lines('info', view.info)] : []),
      ...(view.help.length > 0 ? [lines('help', view.help)] : []),
      ...view.panels,
    ];
  }

  show(view) {
    this.view = view;
    const kept = new Map();
    for (const panel of TextView.panelsOf(view)) {
      const json = JSON.stringify(panel);
      const entry = this.shown.get(panel.id);
      kept.set(panel.id, entry?.json === json ? entry : { json, element: renderPanel(panel) });
    }
    this.shown = kept;
    const elements = [...kept.values()].map((entry) => entry.element);
    const children = [...this.container.children];
    if (children.length !== elements.length || children.some((child, i) => child !== elements[i])) {
      this.container.replaceChildren(...elements);
    }
    const typing = view.waiting && view.typing !== '' ? `Typed: ${view.typing}` : '';
    if (this.echo.textContent !== typing) {
      this.echo.textContent = typing;
    }
  }

  // The last view model's panel of that id, if it had one.
  panel(id) {
    return this.view ? TextView.panelsOf(this.view).find((panel) => panel.id === id) ?? null : null;
  }

  clear() {
    this.view = null;
    for (const entry of this.shown.values()) {
      entry.element.remove();
    }
    this.shown.clear();
    this.echo.textContent = '';
  }
}
