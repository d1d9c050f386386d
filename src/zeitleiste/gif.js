// "Als GIF speichern": the run shown (the whole of it, or the part between
// the two marks) as an animated GIF the browser downloads, at the chosen
// tempo and scale. Each frame is painted from the picture's own controls
// (their places, colours and captions at that moment, as the program wrote
// them) and encoded by gifenc (vendored in gifenc/). The frames are timed
// by the desktop export's own rule (trace/GifTakt.h): a picture that would be shown for
// less than two hundredths of a second gives way to the next one, and the
// last one stays three seconds. Encoding goes in slices, so the page stays
// usable; a progress bar shows how far it is.
import * as zeitleiste from './zeitleiste.js';
import * as gemeinsam from './gemeinsam.js';
import * as gifenc from './gifenc/gifenc.js';

var TRANSPARENT = 255;
var $ = function (id) { return document.getElementById(id); };

// The frames of the part from a to b (in either order) of the run at tempo,
// [{t, delay}], by the desktop's own rule (Zeitleiste.cpp).
function plan(a, b, tempo) { return JSON.parse(Module.UTF8ToString(Module._zl_gif_plan(a, b, tempo))); }

// The palette: the program's colours exactly, greys, and lime, aqua and
// red each shaded down to black (what text and edges blend into them).
function palette() {
  var p = [[0xF0, 0xF0, 0xF0], [0xA0, 0xA0, 0xA0], [0xFF, 0xFF, 0xFF], [0xD8, 0xD8, 0xD8], [0xEB, 0xEB, 0xEB],
           [0xAB, 0xAB, 0xAB], [0xF6, 0xF6, 0xF6], [0x4B, 0x4B, 0x4B], [0xFF, 0, 0], [0, 0xFF, 0], [0, 0xFF, 0xFF], [0, 0, 0]];
  for (var g = 0; g < 64; g++) { var v = Math.round(g * 255 / 63); p.push([v, v, v]); }
  for (var k = 1; k < 40; k++) {
    var c = Math.round(k * 255 / 40);
    p.push([0, c, 0], [0, c, c], [c, 0, 0]);
  }
  while (p.length < 256) p.push([0, 0, 0]);
  return p;
}

// The picture's fixed parts, read once from the page's window: the client
// area's size and font, the radio group with its items, Start.
function aufbau() {
  var w = document.querySelector('#gd-root .gd-window');
  var client = w.querySelector('.gd-client');
  var cs = getComputedStyle(client);
  var px = function (e, k) { return parseInt(e.style[k], 10) || 0; };
  var box = function (e) { return [px(e, 'left'), px(e, 'top'), px(e, 'width'), px(e, 'height')]; };
  return {
    // The size the program gave its window is that of the client area.
    width: px(w, 'width'),
    height: px(w, 'height'),
    font: cs.fontSize + ' ' + cs.fontFamily,
    face: getComputedStyle(client).backgroundColor,
    panels: Array.prototype.map.call(client.querySelectorAll(':scope > .gd-panel'), function (e) {
      var ps = getComputedStyle(e);
      // The bevel as the window draws it: light above and left, shadow below and right.
      return { box: box(e), caption: e.textContent, color: ps.backgroundColor, hell: ps.borderTopColor,
               schatten: ps.borderBottomColor };
    }),
    groups: Array.prototype.map.call(client.querySelectorAll(':scope > .gd-group'), function (g) {
      return {
        box: box(g), caption: g.querySelector('.gd-legend').textContent,
        items: Array.prototype.map.call(g.querySelectorAll('.gd-item'), function (i) {
          return { box: box(i), caption: i.textContent, checked: i.querySelector('input').checked };
        }),
      };
    }),
    buttons: Array.prototype.map.call(client.querySelectorAll(':scope > .gd-button'), function (b) {
      return { box: box(b), caption: b.textContent };
    }),
  };
}

function rgb(c) { return '#' + (c >>> 0).toString(16).padStart(6, '0'); }

// Paints the client area with the cards and pointers of stand.
function male(g, a, stand) {
  g.fillStyle = a.face;
  g.fillRect(0, 0, a.width, a.height);
  g.font = a.font;
  g.textBaseline = 'middle';
  a.groups.forEach(function (gr) {
    var x = gr.box[0], y = gr.box[1], w = gr.box[2], h = gr.box[3];
    g.fillStyle = '#EBEBEB';
    g.fillRect(x + 1, y + 18, w - 1, h - 18);
    g.strokeStyle = '#D8D8D8';
    g.strokeRect(x + 1.5, y + 18.5, w - 2, h - 19);
    g.fillStyle = '#000';
    g.textAlign = 'left';
    g.fillText(gr.caption, x, y + 7);
    gr.items.forEach(function (it) {
      var ix = x + it.box[0] + 1, cy = y + it.box[1] + it.box[3] / 2;
      g.beginPath();
      g.arc(ix + 6.5, cy, 6, 0, 2 * Math.PI);
      g.fillStyle = '#F6F6F6';
      g.fill();
      g.strokeStyle = '#ABABAB';
      g.stroke();
      if (it.checked) {
        g.beginPath();
        g.arc(ix + 6.5, cy, 2.5, 0, 2 * Math.PI);
        g.fillStyle = '#4B4B4B';
        g.fill();
      }
      g.fillStyle = '#000';
      g.fillText(it.caption, ix + 13 + 6, cy);
    });
  });
  a.buttons.forEach(function (b) {
    var x = b.box[0], y = b.box[1], w = b.box[2], h = b.box[3];
    g.fillStyle = '#F6F6F6';
    g.fillRect(x, y, w, h);
    g.strokeStyle = '#ABABAB';
    g.strokeRect(x + 0.5, y + 0.5, w - 1, h - 1);
    g.fillStyle = '#000';
    g.textAlign = 'center';
    g.fillText(b.caption, x + w / 2, y + h / 2);
  });
  a.panels.forEach(function (p, i) {
    var x = p.box[0], y = p.box[1], w = p.box[2], h = p.box[3], caption = p.caption, color = p.color;
    if (i < stand.length) { x = stand[i][0]; y = stand[i][1]; caption = stand[i][2]; color = rgb(stand[i][3]); }
    g.fillStyle = color;
    g.fillRect(x, y, w, h);
    g.fillStyle = p.hell;
    g.fillRect(x, y, w, 1);
    g.fillRect(x, y, 1, h);
    g.fillStyle = p.schatten;
    g.fillRect(x, y + h - 1, w, 1);
    g.fillRect(x + w - 1, y, 1, h);
    g.fillStyle = '#000';
    g.textAlign = 'center';
    g.fillText(caption, x + w / 2, y + h / 2);
  });
}

function stand(t) { return JSON.parse(Module.UTF8ToString(Module._zl_stand(t))); }

// Encodes the frames; calls fortschritt(done, all) between slices.
// Resolves to {bytes, frames}, or null when the setup changed meanwhile.
// A frame whose picture is the one before (a card set to the place it
// has, two equal cards exchanged) is no frame of its own: its time goes
// to the frame before, so each frame is written once the next one shows
// a change.
function kodiere(frames, scale, fortschritt) {
  var leiste = zeitleiste.stand.leiste;
  var a = aufbau();
  var W = a.width * scale, H = a.height * scale;
  var canvas = document.createElement('canvas');
  canvas.width = W;
  canvas.height = H;
  var g = canvas.getContext('2d', { willReadFrequently: true });
  var pal = palette(), cache = new Map();
  // shown: what the written frames show; held: the frame not yet written.
  var shown = new Uint8Array(W * H), held = new Uint8Array(W * H), next = new Uint8Array(W * H);
  var index = new Uint8Array(W * H);
  var gif = gifenc.GIFEncoder();
  var k = 0, written = 0, heldDelay = -1;
  function schreibe() {
    for (var i = 0; i < held.length; i++) {
      // What the frame before already shows stays (transparent).
      index[i] = written > 0 && shown[i] === held[i] ? TRANSPARENT : held[i];
      shown[i] = held[i];
    }
    gif.writeFrame(index, W, H, { palette: pal, delay: heldDelay * 10, transparent: written > 0,
                                  transparentIndex: TRANSPARENT, dispose: 1, repeat: 0 });
    written++;
  }
  return new Promise(function (fertig) {
    function scheibe() {
      if (zeitleiste.stand.leiste !== leiste) { fertig(null); return; }
      var bis = performance.now() + 30;
      for (; k < frames.length && performance.now() < bis; k++) {
        g.setTransform(scale, 0, 0, scale, 0, 0);
        male(g, a, stand(frames[k].t));
        var px = new Uint32Array(g.getImageData(0, 0, W, H).data.buffer), same = heldDelay >= 0;
        for (var i = 0; i < px.length; i++) {
          var c = px[i], j = cache.get(c);
          if (j === undefined) {
            j = gifenc.nearestColorIndex(pal, [c & 255, (c >> 8) & 255, (c >> 16) & 255]);
            cache.set(c, j);
          }
          next[i] = j;
          if (j !== held[i]) same = false;
        }
        if (same) { heldDelay += frames[k].delay; continue; }
        if (heldDelay >= 0) schreibe();
        var t = held; held = next; next = t;
        heldDelay = frames[k].delay;
      }
      fortschritt(k, frames.length);
      if (k < frames.length) { setTimeout(scheibe, 0); return; }
      schreibe();
      gif.finish();
      fertig({ bytes: gif.bytes(), frames: written });
    }
    setTimeout(scheibe, 0);
  });
}

var marken = { a: null, b: null };
// The figures of the last GIF saved, for the tests: frames, bytes, ms.
var zuletzt;

function teil() {
  var ende = zeitleiste.stand.leiste.ende;
  var a = marken.a === null ? 0 : Math.min(marken.a, ende);
  var b = marken.b === null ? ende : Math.min(marken.b, ende);
  return a < b ? [a, b] : [b, a];
}

function zeigeTeil() {
  var t = teil(), ende = zeitleiste.stand.leiste.ende, laenge = zeitleiste.stand.laenge || ende;
  $('zl-gif-teil').textContent = t[0] === 0 && t[1] === ende ? 'ganzer Lauf'
    : 'von ' + gemeinsam.sekunden(t[0]) + ' bis ' + gemeinsam.sekunden(t[1]);
  var band = $('zl-marken');
  // The marks under the slider's track.
  band.style.setProperty('--zl-von', String(laenge ? t[0] / laenge : 0));
  band.style.setProperty('--zl-bis', String(laenge ? t[1] / laenge : 1));
  band.hidden = t[0] === 0 && t[1] === ende;
}

function speichere() {
  var knopf = $('zl-gif'), balken = $('zl-gif-fortschritt'), meldung = $('zl-gif-meldung');
  var st = zeitleiste.stand, t = teil();
  var frames = plan(t[0], t[1], st.tempo);
  var scale = Number($('zl-gif-massstab').value);
  knopf.disabled = true;
  balken.hidden = false;
  balken.value = 0;
  meldung.textContent = 'Das GIF entsteht …';
  // The name says the procedure and, for a part, its seconds: a part and
  // the whole run are different files.
  var ganz = t[0] === 0 && t[1] === st.leiste.ende;
  var name = dateiName() + (ganz ? '' : '-' + Math.round(t[0] / 1000) + 's-' + Math.round(t[1] / 1000) + 's') + '.gif';
  var start = performance.now();
  return kodiere(frames, scale, function (k, n) { balken.value = k / n; }).then(function (gifDatei) {
    knopf.disabled = false;
    balken.hidden = true;
    if (!gifDatei) { meldung.textContent = 'Das GIF ist abgebrochen: Verfahren oder Reihe wurden geändert.'; return; }
    var bytes = gifDatei.bytes;
    gemeinsam.herunterladen(new Blob([bytes], { type: 'image/gif' }), name);
    meldung.textContent = 'GIF gespeichert: ' + name + ', ' + gifDatei.frames + (gifDatei.frames === 1 ? ' Bild, ' : ' Bilder, ') +
                          Math.max(1, Math.round(bytes.length / 1024)) + ' KB.';
    zuletzt = { frames: gifDatei.frames, bytes: bytes.length, ms: performance.now() - start };
  });
}

// "Bild speichern": the moment shown as a PNG, painted as a GIF frame is
// (the same picture, in full colour), at the scale chosen.
function dateiName() {
  return gemeinsam.dateiName(Number($('zl-verfahren').value));
}
// The moment t painted at scale, on a canvas of its own.
function gemalt(t, scale) {
  var a = aufbau();
  var canvas = document.createElement('canvas');
  canvas.width = a.width * scale;
  canvas.height = a.height * scale;
  var g = canvas.getContext('2d');
  g.setTransform(scale, 0, 0, scale, 0, 0);
  male(g, a, stand(t));
  return canvas;
}
function bildSpeichern() {
  var t = zeitleiste.stand.zeit, canvas = gemalt(t, Number($('zl-gif-massstab').value));
  var name = dateiName() + '-' + gemeinsam.zehntel(t) + 's.png';
  return new Promise(function (fertig) {
    canvas.toBlob(function (blob) {
      gemeinsam.herunterladen(blob, name);
      $('zl-gif-meldung').textContent = 'Bild gespeichert: ' + name + '.';
      fertig(name);
    }, 'image/png');
  });
}

// "Augenblick drucken": the moment shown on paper. The picture is painted
// as "Bild speichern" paints it, at twice the size, so that the pointers'
// and the pivot's colours and the cards' edges print as they are shown
// (a printer drops the page's background colours); under it the line
// under the picture, the counters with their note, the row and the link.
function augenblickBlatt() {
  var canvas = gemalt(zeitleiste.stand.zeit, 2);
  var s = document.createElement('section');
  s.id = 'zl-augenblick-blatt';
  var absatz = function (text, klasse) {
    var p = document.createElement('p');
    p.textContent = text;
    if (klasse) p.className = klasse;
    return p;
  };
  var h = document.createElement('h1');
  h.textContent = $('zl-verfahren').selectedOptions[0].text + ': ' + $('zl-anzeige').textContent;
  var bild = document.createElement('img');
  bild.src = canvas.toDataURL('image/png');
  bild.alt = 'Das Fenster in diesem Augenblick';
  s.append(h, bild, absatz($('zl-satz').textContent, 'zl-augenblick-satz'), absatz($('zl-zaehler').textContent),
           absatz($('zl-zaehler-hinweis').textContent, 'zl-augenblick-klein'),
           absatz('Startreihe: ' + zeitleiste.stand.reihe.join('  ')),
           absatz('Link: ' + location.href.replace(/&vergleiche=[0-9]+&vertauschungen=[0-9]+/, ''), 'zl-augenblick-klein'));
  var alt = $('zl-augenblick-blatt');
  if (alt) alt.replaceWith(s); else document.body.appendChild(s);
  return bild;
}
function augenblickDrucken() {
  var bild = augenblickBlatt();
  document.body.dataset.druck = 'augenblick';
  var drucken = function () { window.print(); };
  return (bild.decode ? bild.decode() : Promise.resolve()).then(drucken, drucken);
}

export function start() {
  $('zl-bild').addEventListener('click', bildSpeichern);
  $('zl-augenblick-drucken').addEventListener('click', augenblickDrucken);
  // Printing from the browser's menu gives the worksheet again.
  window.addEventListener('afterprint', function () { delete document.body.dataset.druck; });
  $('zl-marke-a').addEventListener('click', function () { marken.a = zeitleiste.stand.zeit; zeigeTeil(); });
  $('zl-marke-b').addEventListener('click', function () { marken.b = zeitleiste.stand.zeit; zeigeTeil(); });
  $('zl-marken-weg').addEventListener('click', function () { marken.a = marken.b = null; zeigeTeil(); });
  $('zl-gif').addEventListener('click', speichere);
  $('zl-zeit').addEventListener('input', zeigeTeil);
  window.addEventListener('hashchange', zeigeTeil);
  document.getElementById('zl-verfahren').addEventListener('change', function () { marken.a = marken.b = null; zeigeTeil(); });
  zeigeTeil();
}

// For the tests.
export function fuerTests() { return { plan: plan, speichere: speichere, marken: marken, augenblickBlatt: augenblickBlatt }; }
export function letztesGif() { return zuletzt; }
