// "Vergleich": a second procedure on the same row beside the first, under
// the same slider and play button (&vergleich=N in the address). The second
// picture is this same page in a frame, started with &bild=1: it shows only
// its picture, counters and sentence, and the moment its parent asks for.
// Each says when its own run ends; the slider reaches the later end.
import * as zl from './zeitleiste.js';
import { NAMEN, sekunden } from './gemeinsam.js';
import { wortFuer } from './zaehler.js';

var $ = function (id) { return document.getElementById(id); };
var c = { mit: -1, bild: false, eigenesEnde: 0, anderesEnde: 0, frame: null, quelle: '' };

// The frame's address: the same row, the other procedure, picture only.
function quelle() {
  return location.href.split('#')[0] + '#verfahren=' + c.mit + '&reihe=' + zl.stand.reihe.join(',') + '&t=' +
         Math.round(zl.stand.zeit) + '&bild=1';
}

// The slider reaches the later end; the run's own end, its result and
// its GIF stay its own.
function ende() {
  zl.setzeLaenge(c.mit >= 0 ? c.anderesEnde : 0);
  $('zl-ende').textContent = NAMEN[zl.stand.verfahren] + ' endet nach ' + sekunden(c.eigenesEnde) + '.';
}

// Side by side or one above the other changes the picture's room: the
// window is fitted to it again.
function anordnen(an) {
  var seite = document.querySelector('.zl-seite');
  if (seite.classList.contains('zl-verglichen') === an) return;
  seite.classList.toggle('zl-verglichen', an);
  // Beside a second picture the first takes its width, not the screen's
  // height, and no more than drawn, as the second does: both stand at
  // the same scale, in line.
  var root = $('gd-root');
  if (an) { delete root.dataset.gdRaum; root.dataset.gdHoechstens = '1'; }
  else { root.dataset.gdRaum = ''; delete root.dataset.gdHoechstens; }
  window.dispatchEvent(new Event('resize'));
}

// The whole run's comparisons and exchanges, from the procedure's reports.
function zahlen() {
  var z = { vergleiche: 0, tausche: 0 };
  zl.stand.leiste.meldungen.forEach(function (m) {
    if (m.compare) z.vergleiche++;
    else if (m.swap) z.tausche++;
  });
  return z;
}

// When both runs have ended: a small table of the two, for the discussion.
function summe() {
  var ort = $('zl-vergleich-summe');
  var fertig = c.mit >= 0 && c.anderes && c.anderesEnde > 0 && zl.stand.zeit >= Math.max(c.eigenesEnde, c.anderesEnde);
  if (!fertig) { if (!ort.hidden) { ort.hidden = true; ort.textContent = ''; } return; }
  if (!ort.hidden) return;
  var eigen = zahlen(), v = zl.stand.verfahren;
  var wort = wortFuer;
  var tabelle = document.createElement('table');
  tabelle.className = 'zl-tabelle zl-summe';
  var titel = tabelle.createCaption();
  titel.textContent = 'Beide Läufe zusammen';
  var kopf = tabelle.createTHead().insertRow();
  ['Verfahren', 'Vergleiche', wort(v) === wort(c.mit) ? wort(v) : 'Vertauschungen oder Verschiebungen', 'Dauer']
    .forEach(function (t) { var th = document.createElement('th'); th.scope = 'col'; th.textContent = t; kopf.appendChild(th); });
  var rumpf = tabelle.createTBody();
  [[v, eigen, c.eigenesEnde], [c.mit, c.anderes, c.anderesEnde]].forEach(function (r) {
    var z = rumpf.insertRow();
    var th = document.createElement('th');
    th.scope = 'row';
    th.textContent = NAMEN[r[0]];
    z.appendChild(th);
    [String(r[1].vergleiche), r[1].tausche + (wort(v) === wort(c.mit) ? '' : ' ' + wort(r[0])), sekunden(r[2])]
      .forEach(function (t) { z.insertCell().textContent = t; });
  });
  ort.textContent = '';
  ort.appendChild(tabelle);
  ort.hidden = false;
}

function zeigeVergleich() {
  var box = $('zl-vergleich');
  if (c.mit < 0) {
    box.hidden = true;
    anordnen(false);
    if (c.frame) { c.frame.remove(); c.frame = null; c.quelle = ''; }
    ende();
    return;
  }
  box.hidden = false;
  anordnen(true);
  $('zl-vergleich-titel').textContent = NAMEN[c.mit];
  $('zl-erstes-titel').textContent = NAMEN[zl.stand.verfahren];
  if (!c.frame) {
    c.frame = document.createElement('iframe');
    c.frame.id = 'zl-vergleich-bild';
    c.frame.className = 'zl-vergleich-bild';
    box.appendChild(c.frame);
  }
  c.frame.title = 'Vergleich: ' + NAMEN[c.mit];
  var q = quelle();
  // The frame keeps its run while only the moment changes.
  var ohneZeit = function (a) { return a.replace(/&t=[0-9]+/, ''); };
  if (ohneZeit(q) !== ohneZeit(c.quelle)) {
    // Until the new run says its end, no end of the one before is shown.
    c.anderesEnde = 0;
    c.anderes = null;
    $('zl-vergleich-ende').textContent = '';
    summe();
    c.frame.src = q;
    c.quelle = q;
  }
}

// While the page loads.
export function vorab() {
  if (zl.nurBild()) {
    // The frame: picture, counters, sentence and the end; time from above.
    c.bild = true;
    document.documentElement.classList.add('zl-nur-bild');
    document.getElementById('gd-root').dataset.gdHoechstens = '1';
    window.addEventListener('message', function (ev) {
      if (ev.source !== window.parent || !ev.data || ev.data.zl !== 'zeige') return;
      zl.zeige(ev.data.t);
    });
  }
  window.addEventListener('message', function (ev) {
    if (c.bild || !c.frame || ev.source !== c.frame.contentWindow || !ev.data || ev.data.zl !== 'ende') return;
    c.anderesEnde = ev.data.ende;
    c.anderes = ev.data.zahlen;
    $('zl-vergleich-ende').textContent = NAMEN[c.mit] + ' endet nach ' + sekunden(c.anderesEnde) + '.';
    ende();
    zl.zeige(zl.stand.zeit);
  });
}

export const zusatz = {
  gerechnet: function () {
    c.eigenesEnde = zl.stand.leiste.ende;
    if (c.bild) window.parent.postMessage({ zl: 'ende', ende: c.eigenesEnde, zahlen: zahlen() }, '*');
    else zeigeVergleich();
    ende();
  },
  zeige: function (t) {
    if (c.frame && c.frame.contentWindow) c.frame.contentWindow.postMessage({ zl: 'zeige', t: t }, '*');
    if (!c.bild) summe();
  },
  adresse: function () { return c.bild ? '&bild=1' : c.mit >= 0 ? '&vergleich=' + c.mit : ''; },
  ausAdresse: function (p) {
    c.mit = /^[0-4]$/.test(p.vergleich || '') ? Number(p.vergleich) : -1;
    if (!c.bild) $('zl-mit').value = String(c.mit);
  },
};

// When the program has started.
export function start() {
  $('zl-mit').addEventListener('change', function () {
    c.mit = Number(this.value);
    zeigeVergleich();
    zl.adresse();
  });
}
// For the tests.
export function fuerTests() { return c; }
