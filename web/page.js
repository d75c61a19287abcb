// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of Form1: builds the controls from the table the program
// hands over, passes every event to it as one line, shows what it answers
// and paints what lies over the picture. Nothing here decides anything.
(function () {
  'use strict';
  const names = new Set();  // the controls', as their elements' ids
  const form = document.getElementById('form');
  const canvas = document.getElementById('picture');
  const context = canvas.getContext('2d');
  const layers = [document.getElementById('below'), document.getElementById('above')];
  const measure = document.createElement('canvas').getContext('2d');
  let timer = 0, failed = false, menu = null, faces = '', first = null, zoom = 1;

  // A call of the program's with numbers in and a number out.
  const call = (name, ...args) => Module.ccall(name, 'number', args.map(() => 'number'), args);

  function send(line) {
    if (failed) return {};
    const view = JSON.parse(Module.ccall('sarvel_event', 'string', ['string'], [line]));
    show(view);
    return view;
  }

  // The language's faces first; Japanese faces after them for what they lack.
  function faceOf(list) {
    return list.split(',').map((f) => '"' + f.trim() + '", ').join('') +
        '"MS PGothic", "IPAPGothic", "Noto Sans CJK JP", "Hiragino Kaku Gothic ProN", ' +
        '"Meiryo", sans-serif';
  }
  function fontOf(px, bold, list) {
    return (bold ? 'bold ' : '') + px + 'px ' + faceOf(list);
  }
  // A QR code's modules by the library the page carries (qrcode-generator),
  // level M, the smallest version the text fits.
  Module.sarvelQr = (text, out, capacity) => {
    try {
      const code = qrcode(0, 'M');
      code.addData(text);
      code.make();
      const n = code.getModuleCount();
      if (n * n > capacity) return 0;
      for (let y = 0; y < n; y++) {
        for (let x = 0; x < n; x++) HEAPU8[out + y * n + x] = code.isDark(y, x) ? 1 : 0;
      }
      return n;
    } catch (e) {
      return 0;
    }
  };
  // Widths grow with the size: each text is measured once, at one size,
  // and scaled (setting a canvas's font is what costs, at every size).
  const kMeasurePx = 64, widths = new Map();
  Module.sarvelMeasure = (text, list, px, bold) => {
    const font = fontOf(kMeasurePx, bold, list);
    const key = font + '\n' + text;
    let width = widths.get(key);
    if (width === undefined) {
      if (measure.font !== font) measure.font = font;
      width = measure.measureText(text).width;
      widths.set(key, width);
    }
    return width * px / kMeasurePx;
  };

  // One change of an element, as the program words it: its place, size,
  // face, caption, value and what a screen reader reads of it.
  function apply(element, c) {
    const style = element.style;
    for (const key of ['left', 'top', 'width', 'height']) {
      if (c[key] !== undefined) style[key] = c[key] + 'px';
    }
    if (c.fontPx > 0) style.fontSize = c.fontPx + 'px';
    if (c.bold !== undefined) style.fontWeight = c.bold ? 'bold' : 'normal';
    if (c.face !== undefined) style.fontFamily = faceOf(c.face);
    if (c.caption !== undefined && element.tagName !== 'INPUT') element.textContent = c.caption;
    if (c.text !== undefined) element.value = c.text;
    if (c.value !== undefined && Number(element.value) !== c.value) element.value = c.value;
    for (const [key, name] of [['accessibleName', 'aria-label'], ['description', 'aria-description'],
                               ['valueText', 'aria-valuetext'], ['pressed', 'aria-pressed']]) {
      const value = c[key] === undefined ? '' : String(c[key]);
      if (value !== '' && element.getAttribute(name) !== value) element.setAttribute(name, value);
    }
  }

  function build(table) {
    for (const row of table.controls) {
      const kind = row.kind;
      const element = document.createElement(
          kind === 'button' ? 'button' : kind === 'label' ? 'label' : 'input');
      if (kind === 'button') {
        element.type = 'button';
        element.addEventListener('click', () => send('click ' + row.name));
      } else if (kind === 'text') {
        Object.assign(element, { type: 'text', value: row.caption, autocomplete: 'off',
                                 spellcheck: false });
        element.addEventListener('input', () => send('type ' + row.name + ' ' + element.value));
        element.addEventListener('blur', () => send('leave ' + row.name));
      } else if (kind === 'speed') {
        // Its value is the interval; right is faster, so it runs right to left.
        Object.assign(element, { type: 'range', min: table.speed.min, max: table.speed.max,
                                 step: table.speed.small });
        element.style.direction = 'rtl';
        element.addEventListener('input', () => send('speed ' + element.value));
      } else {
        element.classList.add('label');
        if (row.labelFor) element.htmlFor = row.labelFor;
      }
      element.id = row.name;
      element.classList.add('control');
      apply(element, row);
      if (!row.focusable && kind !== 'label') element.tabIndex = -1;
      names.add(row.name);
      if (row.focusable && !first) first = element;
      form.insertBefore(element, layers[1]);
    }
    menu = window.sarvelMenu(table.menu, (name) => send('choose ' + name));
    form.insertBefore(menu.button, layers[1]);
    document.body.appendChild(menu.popup);  // not cut at the form's edge
    if (!window.AudioContext && !window.webkitAudioContext) send('sound 0');
    if (!document.fullscreenEnabled && !document.webkitFullscreenEnabled) send('screen -1');
  }

  // Only what changed is written: each write makes the browser look at the
  // page again, and a tick changes little.
  function show(view) {
    if (view.failure !== undefined) return fail(view.failure);
    if (view.words) {  // the document's language too: a screen reader's voice
      document.documentElement.lang = view.words.language;
      document.title = view.words.name;
      form.setAttribute('aria-label', view.words.name);
      faces = view.words.face;
    }
    if (view.zoom !== undefined) zoom = view.zoom;
    if (view.keyboard) form.classList.add('keys');
    if (view.size) {
      for (const element of [canvas, ...layers]) apply(element, { width: view.size[0], height: view.size[1] });
      apply(form, { width: view.area[0], height: view.area[1] });
    }
    if (view.picture || view.size) showPixels();
    for (const change of [...(view.words ? view.words.controls : []), ...(view.controls || [])]) {
      apply(document.getElementById(change.name), change);
    }
    if (view.description !== undefined) {
      apply(canvas, { accessibleName: view.description });
      if (view.announce) document.getElementById('announce').textContent = view.description;
    }
    if (view.interval !== undefined) {
      clearTimeout(timer);
      if (view.interval > 0) timer = setTimeout(() => send('tick'), view.interval);
    }
    for (const which of view.size || view.zoom ? [0, 1] : view.overlay || []) paint(layers[which], which);
    if (view.fullScreen !== undefined) fullScreen(view.fullScreen);
    if (view.image) picture(view.image);
    if (view.print) printSheet(view.print);
    if (view.tone) sound(view.tone);
    if (view.menu) menu.show(view.menu, view.menuDescription);
    if (view.hold) setTimeout(() => send('hold ' + view.hold[1]), view.hold[0]);
    if (view.openMenu) menu.open(...view.openMenu);
    if (view.boxLeft) Object.assign(document.getElementById(view.boxLeft), { scrollLeft: 0 })
        .setSelectionRange(0, 0);
    if (view.setup !== undefined) address(view.setup);
  }

  // The address follows the lesson, at most a few times a second: a drag of
  // P changes it at every move, and Safari refuses many changes in a row.
  let setup = null;
  function address(next) {
    if (setup === null) {
      setTimeout(() => {
        if ('#' + setup !== location.hash) history.replaceState(null, '', '#' + setup);
        setup = null;
      }, 250);
    }
    setup = next;
  }

  // The one painter of what lies over the picture: the program's list of
  // shapes (web/page_protocol.h says how it is laid out), copied.
  function paint(layer, which) {
    const ratio = window.devicePixelRatio || 1;
    // Called before HEAPF64 is read: a call may grow the memory under it.
    const at = call('sarvel_overlay', which);
    if (HEAPF64[at >> 3] === 0) {
      // Nothing over the picture (as at the start): no layer the size of
      // the screen for the browser to keep and hand on every frame.
      Object.assign(layer, { width: 0, height: 0, painted: null });
      return;
    }
    const width = Math.round(parseFloat(layer.style.width) * ratio) || 0;
    const height = Math.round(parseFloat(layer.style.height) * ratio) || 0;
    if (layer.width !== width) layer.width = width;
    if (layer.height !== height) layer.height = height;
    const g = layer.getContext('2d');
    // The list is in the form's pixels.
    g.setTransform(ratio * zoom, 0, 0, ratio * zoom, 0, 0);
    // Only where the last list reached: a tick's graph is small.
    if (layer.painted && layer.zoom === zoom) {
      g.clearRect(...layer.painted);
    } else {
      g.save();
      g.setTransform(1, 0, 0, 1, 0, 0);
      g.clearRect(0, 0, width, height);
      g.restore();
    }
    layer.zoom = zoom;
    const n = HEAPF64.subarray(at >> 3);
    layer.painted = Array.from(n.subarray(1, 5));
    draw(g, n, call('sarvel_overlay_texts'));
  }

  // A list as the program packs it (web/page_protocol.h), in g's units.
  function draw(g, n, texts) {
    const colour = (c) => 'rgba(' + (c >>> 24) + ',' + ((c >>> 16) & 255) + ',' +
                          ((c >>> 8) & 255) + ',' + (c & 255) / 255 + ')';
    let k = 5;
    for (let shape = 0; shape < n[0]; shape++) {
      const [kind, stroke, fill, pen, dash] = n.subarray(k, k + 5);
      k += 5;
      g.beginPath();
      if (kind === 0) {
        const count = n[k++];
        for (let i = 0; i < count; i++, k += 2) g.lineTo(n[k], n[k + 1]);
      } else if (kind === 1) {
        g.roundRect ? g.roundRect(n[k], n[k + 1], n[k + 2], n[k + 3], n[k + 4])
                    : g.rect(n[k], n[k + 1], n[k + 2], n[k + 3]);
        k += 5;
      } else if (kind === 2) {
        g.arc(n[k], n[k + 1], n[k + 2], 0, 2 * Math.PI);
        k += 3;
      } else {
        Object.assign(g, { font: fontOf(n[k + 4], n[k + 5] === 1, faces), textBaseline: 'middle',
                           textAlign: ['left', 'center', 'right'][n[k + 6]], fillStyle: colour(fill) });
        g.fillText(UTF8ToString(texts + n[k], n[k + 1]), n[k + 2], n[k + 3]);
        k += 7;
        continue;
      }
      if (fill & 255) {
        g.fillStyle = colour(fill);
        g.fill();
      }
      if (stroke & 255 && pen > 0) {
        g.setLineDash(dash > 0 ? [dash, dash] : []);
        Object.assign(g, { strokeStyle: colour(stroke), lineWidth: pen }).stroke();
      }
    }
  }

  // The worksheet for the browser's own print: the program draws it at the
  // paper's resolution, the print style sheet shows it alone, a sheet of
  // the paper's size with no margin. Drawn when the menu or Ctrl+P asks, and
  // when the browser's own menu prints (then the browser prints at once).
  const sheet = document.getElementById('sheet');
  const pageSize = document.getElementById('pageSize');
  const kSheetDpi = 200, mmPerInch = 25.4;
  let printing = false;
  function printSheet(paper) {
    const at = call('sarvel_sheet', kSheetDpi);
    const h = HEAPF64.subarray(at >> 3);
    const w = h[0], hgt = h[1];
    const perMm = kSheetDpi / mmPerInch;
    Object.assign(sheet, { width: Math.round(paper.width * perMm),
                           height: Math.round(paper.height * perMm) });
    Object.assign(sheet.style, { width: paper.width + 'mm', height: paper.height + 'mm' });
    pageSize.textContent = '@page { size: ' + paper.width + 'mm ' + paper.height + 'mm; margin: 0; }';
    const g = sheet.getContext('2d');
    g.fillStyle = '#fff';
    g.fillRect(0, 0, sheet.width, sheet.height);
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, h[2], w * hgt * 4);
    g.putImageData(new ImageData(bytes, w, hgt), Math.round(h[3] * perMm), Math.round(h[4] * perMm));
    g.setTransform(perMm, 0, 0, perMm, 0, 0);
    draw(g, HEAPF64.subarray(h[7] >> 3), h[8]);
    call('sarvel_sheet_done');
    sheet.drawn = true;
    if (!printing) window.print();
  }
  window.addEventListener('beforeprint', () => {
    if (sheet.drawn || failed) return;
    printing = true;
    send('choose print');
    printing = false;
  });
  window.addEventListener('afterprint', () => {
    sheet.drawn = false;
    Object.assign(sheet, { width: 0, height: 0 });  // its memory back
  });

  // The tone at P, in Web Audio, its samples the program's. The context
  // is made in the learner's own gesture that switched the tone on, as
  // browsers ask; it sleeps once the program says the tone has faded.
  let audio = null;
  function sound(tone) {
    if (tone.on && !audio) {
      try {
        audio = new (window.AudioContext || window.webkitAudioContext)();
        audio.node = audio.createScriptProcessor(1024, 0, 1);
        call('sarvel_tone_start', audio.sampleRate);
        audio.node.onaudioprocess = (event) => {
          const out = event.outputBuffer.getChannelData(0);
          const at = call('sarvel_tone', out.length) >> 2;
          out.set(HEAPF32.subarray(at, at + out.length));
          if (call('sarvel_tone_faded')) audio.suspend();
        };
        audio.node.connect(audio.destination);
      } catch (e) {
        audio = null;
        return send('sound 0');
      }
    }
    if (audio && tone.on && audio.state !== 'running') audio.resume();
  }

  // The page, not the form alone: the menu and a failure stay on it.
  const page = document.documentElement;
  // The picture as shown, the frame and both layers over it, without the
  // controls, at the screen's resolution: a download, or the clipboard.
  function picture(ask) {
    const out = document.createElement('canvas');
    Object.assign(out, { width: canvas.width, height: canvas.height });
    const c = out.getContext('2d');
    // An empty layer has no pixels at all, and drawing it would throw.
    for (const from of [canvas, ...layers]) if (from.width > 0) c.drawImage(from, 0, 0);
    out.toBlob((blob) => {
      if (ask.ask === 'save') {
        const link = Object.assign(document.createElement('a'),
                                   { href: URL.createObjectURL(blob), download: ask.file });
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
        return;
      }
      const told = () => window.alert(ask.notCopied);
      try {
        navigator.clipboard.write([new ClipboardItem({ 'image/png': blob })]).catch(told);
      } catch (e) {
        told();
      }
    }, 'image/png');
  }

  const fullElement = () => document.fullscreenElement || document.webkitFullscreenElement;
  function fullScreen(on) {
    if (on === Boolean(fullElement())) return;
    const ask = on ? page.requestFullscreen || page.webkitRequestFullscreen
                   : document.exitFullscreen || document.webkitExitFullscreen;
    const asked = ask && ask.call(on ? page : document);
    // Refused (no gesture, or not allowed here): the menu shows it is not on.
    if (asked && asked.catch) asked.catch(() => send('screen ' + (fullElement() ? 1 : 0)));
  }

  function showPixels() {
    const width = call('sarvel_width'), height = call('sarvel_height');
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, call('sarvel_pixels'), width * height * 4);
    context.putImageData(new ImageData(bytes, width, height), 0, 0);
  }

  function fail(message) {
    failed = true;
    const loading = document.getElementById('loading');
    if (loading) loading.remove();
    clearTimeout(timer);
    const box = document.getElementById('failure');
    box.textContent = message;
    box.hidden = false;
    for (const name of names) document.getElementById(name).disabled = true;
  }

  const fit = () => send('resize ' + document.documentElement.clientWidth + ' ' +
                         document.documentElement.clientHeight + ' ' + (window.devicePixelRatio || 1));

  function listen() {
    const at = (event) => {
      const box = form.getBoundingClientRect();
      return (event.clientX - box.left) + ' ' + (event.clientY - box.top);
    };
    canvas.addEventListener('pointerdown', (event) => {
      if (event.button !== 0) return;
      canvas.setPointerCapture(event.pointerId);
      event.preventDefault();
      send('press ' + at(event) + (event.pointerType === 'touch' ? ' touch' : ''));
    });
    canvas.addEventListener('pointermove', (event) => {
      if (event.buttons !== 0) send('drag ' + at(event));
    });
    canvas.addEventListener('pointerup', () => send('release'));
    canvas.addEventListener('pointercancel', () => send('cancel'));
    // Right click, the Menu key, Shift+F10; a text box keeps its own menu.
    document.addEventListener('contextmenu', (event) => {
      if (event.target.type === 'text') return;
      event.preventDefault();
      const r = event.target.getBoundingClientRect();
      const box = form.getBoundingClientRect();
      const byKey = event.clientX === 0 && event.clientY === 0;
      send('menu ' + ((byKey ? r.left + r.width / 2 : event.clientX) - box.left) + ' ' +
           ((byKey ? r.top + r.height / 2 : event.clientY) - box.top));
    });
    canvas.style.touchAction = 'none';
    document.addEventListener('keydown', (event) => {
      const focus = names.has(event.target.id) ? event.target.id : '-';
      const view = send('key ' + (event.shiftKey ? 1 : 0) + ' ' +
                        (event.ctrlKey || event.altKey || event.metaKey ? 1 : 0) + ' ' +
                        focus + ' ' + event.key);
      if (view.keyTaken) event.preventDefault();
    });
    for (const name of ['fullscreenchange', 'webkitfullscreenchange']) {
      document.addEventListener(name, () => send('screen ' + (fullElement() ? 1 : 0)));
    }
  }

  // The line that says the program is coming is painted before making it
  // takes the page's thread: from a fast server the program can be ready
  // before anything was shown at all. A hidden tab paints nothing: the
  // timer goes on.
  function start() {
    let waiting = true;
    const go = () => {
      if (waiting) make();
      waiting = false;
    };
    requestAnimationFrame(() => setTimeout(go, 0));
    setTimeout(go, 100);
  }
  function make() {
    document.getElementById('loading').remove();
    build(JSON.parse(Module.ccall('sarvel_controls', 'string', [], [])));
    // The rest in a task of its own: on a pupil's slow tablet making the
    // program is long enough alone, and the page stays answerable between.
    setTimeout(begin, 0);
  }
  function begin() {
    window.addEventListener('resize', fit);
    fit();
    // The rest in a task of its own again: the first frame shown is long
    // enough alone on a slow tablet.
    setTimeout(load, 0);
  }
  function load() {
    // The browser's languages: a name with no language in it (WebKit's "C")
    // the program passes over.
    const languages = (navigator.languages && navigator.languages.length
                       ? navigator.languages : [navigator.language || '']).join(',');
    send('site ' + location.href.replace(/#.*$/, ''));
    send('load ' + (languages || '-') + ' ' + location.hash.replace(/^#/, ''));
    listen();
    if (first) first.focus({ preventScroll: true });
    // A site's page is kept for use offline; one opened from disk, or a
    // single file served on its own, registers nothing.
    if ('serviceWorker' in navigator && location.protocol !== 'file:' &&
        document.querySelector('link[rel="manifest"]')) {
      navigator.serviceWorker.register('sw.js').catch(() => {});
    }
  }

  // The program's fetch failing (the network gone on the way) rejects a
  // promise no one awaits: without this the page would wait for ever.
  const lost = () => {
    if (!failed && names.size === 0) {
      fail('読み込めませんでした。ネットワークを確かめて、ページを開き直してください。\n' +
           'The page could not be loaded: check the network and open it again.');
    }
  };
  if (typeof runtimeInitialized !== 'undefined' && runtimeInitialized) {
    start();
  } else {
    window.addEventListener('unhandledrejection', lost);
    Module.onRuntimeInitialized = start;
    // A browser older than WebAssembly's lanes cannot load the program, and
    // with it its words: these two are the page's own.
    Module.onAbort = () => fail('このブラウザーでは動きません。新しいブラウザー（iPad は ' +
        'iPadOS 16.4 以降、Chrome は 91 以降）で開いてください。\n' +
        'This browser cannot run the page: it needs iPadOS 16.4, Chrome 91, ' +
        'Firefox 89 or later.');
  }
})();
