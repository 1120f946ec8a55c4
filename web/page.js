// The page's script: the DRF files a user opens are run by the engine (web_face.cpp, compiled
// into this page) as pacecard runs them, one card at a time, with the lines per horse chosen
// and the scratches and deletions tapped; the card's files are kept here, its pages shown in the
// frame as pacecard writes them, and any file, or the card's folder as a zip, can be saved.
// With two cards or more open, "Backtest" runs them all as `pacecard --backtest` does and shows
// the backtest's page; its files, and the whole folder as a zip, can be saved the same way.
// window.handicap is the same for a script of its own (the browser test drives it):
//   handicap.ready                            a promise, once the engine has started
//   handicap.run(name, bytes, npp, scratches, deletions)
//       one run, as `pacecard -n NPP [-s S]... [-x X]... NAME`: {status, messages, files}, the
//       files by path inside the output folder (Uint8Array each)
//   handicap.backtest([{name, bytes}], npp)  the same of `pacecard -n NPP --backtest NAME...`
//   handicap.open([{name, bytes}]), handicap.scratch(race, horse), handicap.deleteLine(race,
//   horse, line), handicap.reset(), handicap.show(path), handicap.showBacktest(),
//   handicap.state(), handicap.forget()
// The cards opened, their edits, the lines and the card shown stay in the browser's storage
// (every page from file:// shares one origin: the key names the product and its version), so
// that the page opened again shows them; "Forget" takes them away.
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);
  const decoder = new TextDecoder('utf-8');
  const state = {
    engine: null,
    cards: [],        // {name, bytes}
    current: -1,      // the card shown
    npp: 4,
    edits: new Map(), // by card name: {scratches: Map race -> Set of names, deletions: Map "race:name" -> Set of lines}
    files: new Map(), // of the card shown, by path in the output folder
    messages: '',
    status: 0,
    shown: '',        // the path shown in the frame
    backtest: false,  // the files are the backtest's run of every card open
  };

  const storageKey = 'handicap-' + document.title.replace(/^Handicap /, '') + '-state';

  // Bytes as a string of one character each, which the storage keeps compactly.
  function bytesText(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
    return text;
  }

  function save() {
    const edits = {};
    for (const [name, e] of state.edits) {
      edits[name] = {scratches: [...e.scratches].map(([race, set]) => [race, [...set]]),
                     deletions: [...e.deletions].map(([key, set]) => [key, [...set]])};
    }
    try {
      // A card too large for one string of the browser's fails here, as one too large for the
      // storage fails below.
      const stored = {npp: state.npp, current: state.current, edits, backtest: state.backtest,
                      cards: state.cards.map((c) => ({name: c.name, bytes: bytesText(c.bytes)}))};
      localStorage.setItem(storageKey, JSON.stringify(stored));
      $('forget').hidden = !state.cards.length;
    } catch (error) {
      // Too much for the storage: the page works on, and says that these cards are not kept.
      state.messages += 'The browser cannot keep these cards for the next visit (' + error.name + ').\n';
    }
  }

  function restore() {
    let stored = null;
    try { stored = JSON.parse(localStorage.getItem(storageKey) || 'null'); } catch (error) { stored = null; }
    if (!stored || !Array.isArray(stored.cards) || !stored.cards.length) return;
    state.npp = stored.npp >= 1 && stored.npp <= 4 ? stored.npp : 4;
    $('npp').value = String(state.npp);
    for (const [name, e] of Object.entries(stored.edits || {})) {
      state.edits.set(name, {scratches: new Map(e.scratches.map(([race, list]) => [race, new Set(list)])),
                             deletions: new Map(e.deletions.map(([key, list]) => [key, new Set(list)]))});
    }
    const cards = stored.cards.map((c) => ({name: c.name, bytes: Uint8Array.from(c.bytes, (ch) => ch.charCodeAt(0))}));
    open(cards, cards[Math.min(Math.max(Number(stored.current) || 0, 0), cards.length - 1)].name);
    if (stored.backtest === true && state.cards.length > 1) showBacktest();
  }

  function forget() {
    localStorage.removeItem(storageKey);
    state.cards = [];
    state.edits.clear();
    state.current = -1;
    state.backtest = false;
    state.files = new Map();
    state.messages = '';
    $('card').hidden = true;
    $('backtest').hidden = true;
    $('forget').hidden = true;
    $('hint').hidden = false;
    render('');
  }

  // The engine's run of `cards` ({name, bytes} each), started by `start(engine)`.
  function engineRun(cards, start) {
    const engine = state.engine;
    engine.ccall('handicap_clear', null, [], []);
    for (const {name, bytes} of cards) {
      const at = engine._malloc(Math.max(bytes.length, 1));
      if (!at) {
        return {status: 1, files: new Map(),
                messages: 'pacecard: ' + name + ': too large for the memory this browser gives the page\n'};
      }
      engine.HEAPU8.set(bytes, at);
      engine.ccall('handicap_add_card', null, ['string', 'number', 'number'], [name, at, bytes.length]);
      engine._free(at);
    }
    const status = start(engine);
    const messages = engine.UTF8ToString(engine.ccall('handicap_messages', 'number', [], []));
    const files = new Map();
    const count = engine.ccall('handicap_file_count', 'number', [], []);
    for (let i = 0; i < count; ++i) {
      const path = engine.UTF8ToString(engine.ccall('handicap_file_name', 'number', ['number'], [i]));
      const start = engine.ccall('handicap_file_bytes', 'number', ['number'], [i]);
      const size = engine.ccall('handicap_file_size', 'number', ['number'], [i]);
      files.set(path, engine.HEAPU8.slice(start, start + size));
    }
    return {status, messages, files};
  }

  function run(name, bytes, npp, scratches, deletions) {
    return engineRun([{name, bytes}], (engine) => engine.ccall(
        'handicap_run', 'number', ['number', 'string', 'string'],
        [npp, scratches.join('\n'), deletions.join('\n')]));
  }

  function backtest(cards, npp) {
    return engineRun(cards, (engine) => engine.ccall('handicap_backtest', 'number', ['number'], [npp]));
  }

  // The card's name: its file's, without the extension (the name of its folder).
  function stem(name) {
    const dot = name.lastIndexOf('.');
    return dot > 0 ? name.slice(0, dot) : name;
  }

  function editsOf(name) {
    if (!state.edits.has(name)) state.edits.set(name, {scratches: new Map(), deletions: new Map()});
    return state.edits.get(name);
  }

  // The edits as pacecard's --scratch and --delete values.
  function editValues(name) {
    const edits = editsOf(name);
    const scratches = [], deletions = [];
    for (const [race, horses] of [...edits.scratches].sort((a, b) => a[0] - b[0])) {
      if (horses.size) scratches.push(race + ':' + [...horses].join(','));
    }
    for (const [key, lines] of edits.deletions) {
      if (lines.size) deletions.push(key + ':' + [...lines].sort().join(','));
    }
    return {scratches, deletions};
  }

  function csvRows(text) {
    const rows = [];
    let row = [], field = '', quoted = false;
    for (let i = 0; i < text.length; ++i) {
      const c = text[i];
      if (quoted) {
        if (c === '"' && text[i + 1] === '"') { field += '"'; ++i; }
        else if (c === '"') quoted = false;
        else field += c;
      } else if (c === '"') quoted = true;
      else if (c === ',') { row.push(field); field = ''; }
      else if (c === '\n') { row.push(field.replace(/\r$/, '')); rows.push(row); row = []; field = ''; }
      else field += c;
    }
    if (field || row.length) { row.push(field); rows.push(row); }
    const head = rows.shift() || [];
    return rows.map((r) => Object.fromEntries(head.map((h, k) => [h, r[k]])));
  }

  function fileText(path) {
    const bytes = state.files.get(path);
    return bytes ? decoder.decode(bytes) : '';
  }

  function rerun(keepShown) {
    if (state.current < 0) return;
    if (state.backtest) { showBacktest(keepShown); return; }
    const card = state.cards[state.current];
    const {scratches, deletions} = editValues(card.name);
    const result = run(card.name, card.bytes, state.npp, scratches, deletions);
    state.files = result.files;
    state.messages = result.messages;
    state.status = result.status;
    const folder = stem(card.name) + '/';
    const wanted = keepShown && state.files.has(state.shown) ? state.shown : folder + 'index.html';
    save();
    render(state.files.has(wanted) ? wanted : 'index.html');
  }

  // The backtest of every card open, its page shown (or, with `keepShown`, the page shown, where
  // the run still has it).
  function showBacktest(keepShown) {
    if (state.cards.length < 2) return;
    state.backtest = true;
    const result = backtest(state.cards, state.npp);
    state.files = result.files;
    state.messages = result.messages;
    state.status = result.status;
    const wanted = keepShown === true && state.files.has(state.shown) ? state.shown : 'backtest/index.html';
    save();
    render(state.files.has(wanted) ? wanted : 'index.html');
  }

  function render(path) {
    const messages = $('messages');
    messages.textContent = state.messages;
    messages.hidden = !state.messages;
    const has = state.current >= 0;
    $('reset').disabled = !has || state.backtest;
    const card = has ? state.cards[state.current] : null;
    const folder = card ? stem(card.name) + '/' : '';
    $('zip').disabled = !card || ![...state.files.keys()].some((p) => state.backtest || p.startsWith(folder));
    $('backtest').hidden = state.cards.length < 2;
    $('card').selectedIndex = state.backtest ? -1 : state.current;
    renderFileList();
    renderEdits();
    show(path);
  }

  function renderFileList() {
    const list = $('file-list');
    for (const a of list.querySelectorAll('a')) URL.revokeObjectURL(a.href);
    list.textContent = '';
    for (const [path, bytes] of state.files) {
      if (path.split('/').pop().startsWith('.')) continue;  // the folders' locks
      const a = document.createElement('a');
      a.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
      a.download = path.split('/').pop();
      a.textContent = path;
      const li = document.createElement('li');
      li.appendChild(a);
      list.appendChild(li);
    }
  }

  function renderEdits() {
    const box = $('edits');
    box.textContent = '';
    if (state.current < 0 || state.backtest) { box.hidden = true; return; }
    const edits = editsOf(state.cards[state.current].name);
    for (const [race, horses] of edits.scratches) {
      for (const horse of horses) {
        box.appendChild(editButton('Race ' + race + ': ' + horse + ' scratched', () => scratch(race, horse)));
      }
    }
    for (const [key, lines] of edits.deletions) {
      const [race, horse] = key.split(':');
      for (const line of lines) {
        box.appendChild(editButton('Race ' + race + ': ' + horse + ' line ' + line + ' deleted',
                                   () => deleteLine(Number(race), horse, line)));
      }
    }
    box.hidden = !box.childElementCount;
  }

  function editButton(text, action) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = text + ' \u2715';
    button.title = 'Bring it back';
    button.addEventListener('click', action);
    return button;
  }

  function show(path) {
    const view = $('view');
    state.shown = path;
    $('back').hidden = !(state.current >= 0 && /R\d+\.html$/.test(path));
    if (!state.files.has(path)) { view.hidden = true; return; }
    view.hidden = false;
    view.onload = () => wire(view.contentDocument, path);
    view.srcdoc = fileText(path);
    $('hint').hidden = true;
  }

  // The links of a page lead to the card's other pages; on a race page a horse's row scratches
  // it, a past line's row deletes it.
  function wire(doc, path) {
    if (!doc) return;
    const dir = path.includes('/') ? path.slice(0, path.lastIndexOf('/') + 1) : '';
    for (const a of doc.querySelectorAll('a[href]')) {
      const href = a.getAttribute('href');
      if (href.startsWith('#') || /^[a-z]+:/i.test(href)) continue;
      const target = resolve(dir, href);
      a.addEventListener('click', (event) => {
        event.preventDefault();
        if (state.files.has(target)) show(target);
      });
    }
    fitForFingers(doc);
    const race = (path.match(/R(\d+)\.html$/) || [])[1];
    if (!race || state.current < 0 || state.backtest) return;  // the backtest's cards stay as they are
    const folder = stem(state.cards[state.current].name) + '/';
    const horses = csvRows(fileText(folder + 'horses.csv')).filter((h) => h.race === race);
    const lines = csvRows(fileText(folder + 'lines.csv')).filter((l) => l.race === race);
    const nameOf = (post) => {
      const horse = horses.find((h) => h.post === post);
      return horse && horse.program ? horse.program.toUpperCase() : post;
    };
    // A horse's row of the averages table begins with its post; the race at a glance names it.
    for (const row of doc.querySelectorAll('table.averages tbody tr, table.glance tbody tr')) {
      const post = row.dataset.post || (row.cells[0] && row.cells[0].textContent.trim());
      if (!post) continue;
      row.classList.add('tap');
      row.style.cursor = 'pointer';
      row.title = 'Tap to scratch';
      row.addEventListener('click', () => scratch(Number(race), nameOf(post)));
    }
    doc.querySelectorAll('table.lines tbody tr').forEach((row, i) => {
      const line = lines[i];
      if (!line) return;
      row.classList.add('tap');
      row.style.cursor = 'pointer';
      row.title = 'Tap to delete this line from the figures';
      row.addEventListener('click', () => deleteLine(Number(race), nameOf(line.post), Number(line.line)));
    });
  }

  // What a finger taps on a page in the frame, a row that scratches or deletes and a link, is
  // at least 44 pixels high (and a link as wide); pacecard's own pages stay as they are written.
  function fitForFingers(doc) {
    const style = doc.createElement('style');
    style.textContent = 'tr.tap > td { height: 44px; }\n' +
      'a[href] { display: inline-flex; align-items: center; min-height: 44px; min-width: 44px; }\n';
    (doc.head || doc.documentElement).appendChild(style);
  }

  function resolve(dir, href) {
    const parts = (dir + href).split('/');
    const out = [];
    for (const part of parts) {
      if (part === '..') out.pop();
      else if (part !== '.') out.push(part);
    }
    return out.join('/');
  }

  function scratch(race, horse) {
    const edits = editsOf(state.cards[state.current].name);
    if (!edits.scratches.has(race)) edits.scratches.set(race, new Set());
    const horses = edits.scratches.get(race);
    if (horses.has(horse)) horses.delete(horse); else horses.add(horse);
    if (!horses.size) edits.scratches.delete(race);
    rerun(true);
  }

  function deleteLine(race, horse, line) {
    const edits = editsOf(state.cards[state.current].name);
    const key = race + ':' + horse;
    if (!edits.deletions.has(key)) edits.deletions.set(key, new Set());
    const lines = edits.deletions.get(key);
    if (lines.has(line)) lines.delete(line); else lines.add(line);
    if (!lines.size) edits.deletions.delete(key);
    rerun(true);
  }

  function reset() {
    if (state.current < 0) return;
    state.edits.delete(state.cards[state.current].name);
    rerun(true);
  }

  // The cards opened, the first of them shown (or the one named `shown`).
  function open(cards, shown) {
    for (const card of cards) {
      const known = state.cards.findIndex((c) => c.name === card.name);
      if (known >= 0) state.cards[known] = card; else state.cards.push(card);
    }
    const select = $('card');
    select.textContent = '';
    for (const card of state.cards) select.appendChild(new Option(card.name, card.name));
    select.hidden = state.cards.length < 2;
    state.backtest = false;
    state.current = state.cards.findIndex((c) => c.name === (shown || cards[0].name));
    select.value = state.cards[state.current].name;
    rerun(false);
  }

  // A file larger than any card is read no further than the engine's cap and a byte more, as
  // pacecard reads a pipe, so that the engine refuses it in its words without the page holding it.
  async function openFiles(list) {
    const engine = await ready;
    const most = engine.ccall('handicap_most_card_bytes', 'number', [], []);
    const cards = [];
    for (const file of list) {
      cards.push({name: file.name, bytes: new Uint8Array(await file.slice(0, most + 1).arrayBuffer())});
    }
    if (cards.length) open(cards);
  }

  // A zip of the card's folder, its files stored as they are.
  function zipOf(entries) {
    const table = new Uint32Array(256).map((_, n) => {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
      return c >>> 0;
    });
    const crc = (bytes) => {
      let c = 0xFFFFFFFF;
      for (const b of bytes) c = table[(c ^ b) & 0xFF] ^ (c >>> 8);
      return (c ^ 0xFFFFFFFF) >>> 0;
    };
    const encoder = new TextEncoder();
    const parts = [], central = [];
    let offset = 0;
    for (const [name, bytes] of entries) {
      const nameBytes = encoder.encode(name);
      const sum = crc(bytes);
      const local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034b50, true); local.setUint16(4, 20, true); local.setUint16(6, 0x0800, true);
      local.setUint32(14, sum, true); local.setUint32(18, bytes.length, true);
      local.setUint32(22, bytes.length, true); local.setUint16(26, nameBytes.length, true);
      const entry = new DataView(new ArrayBuffer(46));
      entry.setUint32(0, 0x02014b50, true); entry.setUint16(4, 20, true); entry.setUint16(6, 20, true);
      entry.setUint16(8, 0x0800, true); entry.setUint32(16, sum, true);
      entry.setUint32(20, bytes.length, true); entry.setUint32(24, bytes.length, true);
      entry.setUint16(28, nameBytes.length, true); entry.setUint32(42, offset, true);
      parts.push(local, nameBytes, bytes);
      central.push(entry, nameBytes);
      offset += 30 + nameBytes.length + bytes.length;
    }
    const size = central.reduce((n, p) => n + p.byteLength, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true); end.setUint16(8, entries.length, true);
    end.setUint16(10, entries.length, true); end.setUint32(12, size, true); end.setUint32(16, offset, true);
    return new Blob([...parts, ...central, end], {type: 'application/zip'});
  }

  // The zip saved: the card's folder, or after a backtest the whole folder of its run (every
  // card's folder, the backtest's, the page of the cards), the runs' locks left out.
  function saveZip() {
    if (state.current < 0) return;
    const folder = state.backtest ? 'backtest' : stem(state.cards[state.current].name);
    const entries = [...state.files].filter(([p]) =>
      state.backtest ? !p.split('/').pop().startsWith('.') : p.startsWith(folder + '/'));
    const a = document.createElement('a');
    a.href = URL.createObjectURL(zipOf(entries));
    a.download = folder + '.zip';
    document.body.appendChild(a);
    a.click();
    a.remove();
  }

  $('files').addEventListener('change', (event) => openFiles(event.target.files));
  $('npp').addEventListener('change', (event) => { state.npp = Number(event.target.value); rerun(true); });
  $('card').addEventListener('change', (event) => {
    state.current = state.cards.findIndex((c) => c.name === event.target.value);
    state.backtest = false;
    rerun(false);
  });
  $('backtest').addEventListener('click', () => showBacktest(false));
  $('reset').addEventListener('click', reset);
  $('forget').addEventListener('click', forget);
  $('zip').addEventListener('click', saveZip);
  $('back').addEventListener('click', () => {
    if (state.current >= 0) show(state.shown.slice(0, state.shown.lastIndexOf('/') + 1) + 'index.html');
  });
  document.addEventListener('dragover', (event) => { event.preventDefault(); document.body.classList.add('dragging'); });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dragging');
    openFiles(event.dataTransfer.files);
  });

  // Served from a web host (the web folder), the page is kept by its service worker (sw.js) and
  // works offline after one visit; opened from file:// nothing is asked for.
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol) &&
      document.querySelector('link[rel=manifest]')) {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }

  const ready = HandicapEngine().then((engine) => {
    state.engine = engine;
    restore();
    return engine;
  });
  window.handicap = {
    ready,
    run,
    backtest,
    showBacktest,
    open,
    scratch,
    deleteLine,
    reset,
    forget,
    show,
    zipOf,
    setLines(npp) { state.npp = npp; $('npp').value = String(npp); rerun(true); },
    state: () => state,
  };
})();
