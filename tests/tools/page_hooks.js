// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests and the benchmark page see of a page, never part of a
// shipped one: every event line the page hands its program and its answer
// (for a native replay), the ticks that drew, when it was ready and first
// drew, the audio it plays (through an analyser), and the shapes it paints
// over the picture, read back from the program. Runs before the page's own
// script.
(function () {
  'use strict';
  const seen = window.sarvelTest = {
    events: [], answers: [], ticks: 0, ready: false, readyMs: undefined,
    firstFrameMs: undefined, audio: null,
  };
  const module = window.Module = window.Module || {};
  let real = null;
  function call(name, returns, types, args) {
    const answer = real(name, returns, types, args);
    if (name === 'sarvel_event') {
      const line = args[0];
      seen.events.push(line);
      seen.answers.push(answer);
      if (line.startsWith('load ')) {
        seen.ready = true;
        seen.readyMs = performance.now();
      }
      if (line === 'tick' && answer.includes('"picture":true')) {
        seen.ticks += 1;
        if (seen.firstFrameMs === undefined) seen.firstFrameMs = performance.now();
      }
    }
    return answer;
  }
  Object.defineProperty(module, 'ccall', {
    configurable: true, enumerable: true,
    get() { return real && call; },
    set(f) { real = f; },
  });

  const Audio = window.AudioContext || window.webkitAudioContext;
  if (Audio) {
    window.AudioContext = class extends Audio {
      constructor(...args) {
        super(...args);
        const analyser = this.createAnalyser();
        const mute = this.createGain();
        mute.gain.value = 0;
        analyser.connect(mute);
        mute.connect(this.destination);
        seen.audio = { context: this, analyser };
      }
      createScriptProcessor(...args) {
        const processor = super.createScriptProcessor(...args);
        processor.connect(seen.audio.analyser);
        return processor;
      }
    };
  }

  // A layer's shapes (0 below the controls, 1 above), decoded as
  // web/page_protocol.h lays them out.
  seen.shapes = (layer) => {
    const n = HEAPF64.subarray(real('sarvel_overlay', 'number', ['number'], [layer]) >> 3);
    const texts = real('sarvel_overlay_texts', 'number', [], []);
    const shapes = [];
    let k = 5;  // after the count and the bounds
    for (let s = 0; s < n[0]; s++) {
      const shape = { kind: ['polyline', 'rect', 'circle', 'text'][n[k]], stroke: n[k + 1],
                      fill: n[k + 2], pen: n[k + 3], dash: n[k + 4] };
      k += 5;
      if (shape.kind === 'polyline') {
        shape.points = [];
        for (let count = n[k++], i = 0; i < count; i++, k += 2) shape.points.push([n[k], n[k + 1]]);
      } else if (shape.kind === 'rect') {
        shape.box = Array.from(n.subarray(k, k + 4));
        k += 5;
      } else if (shape.kind === 'circle') {
        shape.at = [n[k], n[k + 1]];
        shape.radius = n[k + 2];
        k += 3;
      } else {
        shape.text = UTF8ToString(texts + n[k], n[k + 1]);
        shape.at = [n[k + 2], n[k + 3]];
        k += 7;
      }
      shapes.push(shape);
    }
    return shapes;
  };
  seen.texts = (layer) => seen.shapes(layer).filter((s) => s.kind === 'text').map((s) => s.text);
})();
