// The trace table of the Zeitleiste ("Tabelle", folded away until opened):
// the row as "Start" set it and the row after each pass with its comparisons
// and exchanges, as the program built it from its own reports of the run
// (Tracetabelle.cpp: the same rows and the same CSV as the trace driver's
// --tabelle). The row of the moment shown is marked and follows the slider
// and the steps; a row's button jumps to the end of its pass. "Als Tabelle
// speichern" downloads the CSV, "Arbeitsblatt drucken" prints a worksheet:
// the first passes given, the others empty, and the solution on a page of
// its own.
import * as zl from './zeitleiste.js';
import { NAMEN, dateiName, herunterladen } from './gemeinsam.js';

var $ = function (id) { return document.getElementById(id); };
var t = { kopf: [], platz1: 1, zeilen: [] };  // as zl_tabelle gives it
var gebaut = false;  // the table on the page shows t
var jetzt = -1;      // the row marked
var dauer = 0;       // ms the last table took to build

var spalte = function (name) { return t.kopf.indexOf(name); };
// The columns shown: all but "Geänderte Plätze", which the cells show as marks.
var spalten = function () { return t.kopf.length - 1; };
var offen = function () { return $('zl-tabelle-auf').open; };
// The procedure of the run computed (the list shows it only once the run is).
var verfahren = function () { return NAMEN[zl.stand.verfahren]; };

// What a row is called: "Start", "Durchgang 3", "Durchgang 1, Bereich 1 bis 5".
function name(z) {
  var d = z.z[spalte('Durchgang')], b = spalte('Bereich');
  if (d === 'Start') return 'Start';
  return 'Durchgang ' + d + (b >= 0 && z.z[b] ? ', Bereich ' + z.z[b] : '');
}

// The row of moment ms: the last one whose pass began before it, or the
// row as "Start" set it. A pass thus ends at the moment the next begins.
function zeileBei(ms) {
  var lo = 1, hi = t.zeilen.length - 1, at = 0;
  while (lo <= hi) {
    var m = (lo + hi) >> 1;
    if (t.zeilen[m].von < ms) { at = m; lo = m + 1; } else hi = m - 1;
  }
  return at;
}

// The rows as a table; with leerAb, the cells of the rows after that one
// are left empty but for the pass (a worksheet), with knoepfe each row's
// pass is a button that jumps to its end.
function tabelle(knoepfe, leerAb) {
  var tab = document.createElement('table');
  tab.className = 'zl-tabelle';
  var kopf = tab.createTHead().insertRow();
  var rk = [spalte('Lauf'), spalte('Durchgang'), spalte('Bereich')];
  for (var c = 0; c < spalten(); c++) {
    var th = document.createElement('th');
    th.scope = 'col';
    var platz = c - t.platz1;
    if (platz >= 0 && platz < 10) {
      var sr = document.createElement('span');
      sr.className = 'zl-sr';
      sr.textContent = 'Platz ';
      th.append(sr, String(platz + 1));
    } else {
      th.textContent = t.kopf[c];
    }
    kopf.appendChild(th);
  }
  var rumpf = tab.createTBody();
  t.zeilen.forEach(function (z, r) {
    var tr = rumpf.insertRow();
    var leer = leerAb !== undefined && r > leerAb;
    if (leer) tr.className = 'zl-leer';
    for (var c = 0; c < spalten(); c++) {
      var text = leer && c !== rk[1] ? '' : z.z[c];
      // An empty cell heads nothing.
      var kz = rk.indexOf(c) >= 0 && text !== '';
      var zelle = document.createElement(kz ? 'th' : 'td');
      if (kz) zelle.scope = 'row';
      if (knoepfe && c === rk[1]) {
        var b = document.createElement('button');
        b.type = 'button';
        b.textContent = text;
        b.dataset.zeile = String(r);
        b.setAttribute('aria-label', name(z));
        zelle.appendChild(b);
      } else {
        zelle.textContent = text;
      }
      var platz = c - t.platz1;
      if (!leer && platz >= 0 && platz < 10 && z.neu.indexOf(platz) >= 0) {
        zelle.className = 'zl-neu';
        var sr = document.createElement('span');
        sr.className = 'zl-sr';
        sr.textContent = ' geändert';
        zelle.appendChild(sr);
      }
      tr.appendChild(zelle);
    }
  });
  return tab;
}

function baue() {
  var anfang = performance.now();
  var tab = tabelle(true);
  var titel = tab.createCaption();
  titel.textContent = 'Tracetabelle: ' + verfahren() + ', die Reihe nach jedem Durchgang';
  $('zl-tabelle-ort').replaceChildren(tab);
  gebaut = true;
  jetzt = -1;
  markiere(false);
  dauer = performance.now() - anfang;
}

// Marks the row of the moment shown; a new row is said once, politely.
function markiere(sagen) {
  if (!gebaut) return;
  var r = zeileBei(zl.stand.zeit);
  if (r === jetzt) return;
  var zeilen = $('zl-tabelle-ort').querySelectorAll('tbody tr');
  if (jetzt >= 0 && zeilen[jetzt]) {
    zeilen[jetzt].classList.remove('zl-jetzt');
    zeilen[jetzt].removeAttribute('aria-current');
  }
  jetzt = r;
  zeilen[r].classList.add('zl-jetzt');
  zeilen[r].setAttribute('aria-current', 'true');
  if (sagen) $('zl-tabelle-ansage').textContent = 'Tabelle: ' + name(t.zeilen[r]) + '.';
}

// The passes a worksheet gives filled in: 0 to all of them.
function vorgaben() {
  var wahl = $('zl-blatt-k'), n = t.zeilen.length - 1;
  var k = Math.min(Number(wahl.value || 1), n);
  if (wahl.options.length !== n + 1) {
    wahl.replaceChildren();
    for (var i = 0; i <= n; i++) wahl.add(new Option(String(i), String(i)));
  }
  wahl.value = String(Math.max(0, k));
}

function absatz(text, fett) {
  var p = document.createElement('p');
  if (fett) {
    var b = document.createElement('b');
    b.textContent = fett;
    p.append(b, ' ');
  }
  p.append(text);
  return p;
}

// The worksheet, for paper only: a page with the first k passes given and
// the others empty, room for a name, and a page "Lösung" with them all.
function blatt() {
  var k = Number($('zl-blatt-k').value);
  var start = t.zeilen[0].z.slice(t.platz1, t.platz1 + 10).join('  ');
  var zaehlt = t.kopf[t.platz1 + 11];
  var seite = function (titel) {
    var s = document.createElement('section');
    s.className = 'zl-blatt-seite';
    var h = document.createElement('h1');
    h.textContent = titel;
    s.appendChild(h);
    return s;
  };
  var aufgabe = seite('Arbeitsblatt: Tracetabelle');
  var name = document.createElement('p');
  name.className = 'zl-blatt-name';
  name.append('Name:', document.createElement('span'), 'Datum:', document.createElement('span'));
  aufgabe.append(name, absatz(verfahren(), 'Verfahren:'), absatz(start, 'Startreihe:'),
                 absatz('Trage nach jedem Durchgang die Reihe ein' +
                        (spalte('Bereich') >= 0 ? ', dazu den Bereich und den Pivotplatz,' : '') +
                        ' und zähle die Vergleiche und die ' + zaehlt + ' des Durchgangs.' +
                        ' Die Spalten 1 bis 10 sind die Plätze der Reihe von links.' +
                        (k > 0 ? (k === 1 ? ' Der erste Durchgang ist vorgegeben.'
                                          : ' Die ersten ' + k + ' Durchgänge sind vorgegeben.') : ''),
                        'Aufgabe:'),
                 tabelle(false, k));
  var loesung = seite('Lösung');
  loesung.append(absatz(verfahren(), 'Verfahren:'), absatz(start, 'Startreihe:'), tabelle(false),
                 absatz('Fett und umrandet: Plätze, die im Durchgang eine andere Karte bekommen.'));
  var b = document.createElement('div');
  b.id = 'zl-blatt';
  b.className = 'zl-blatt';
  b.append(aufgabe, loesung);
  var alt = $('zl-blatt');
  if (alt) alt.replaceWith(b); else document.body.appendChild(b);
}

function speichern() {
  var p = Module._zl_tabelle_csv(), n = Module._zl_tabelle_laenge();
  herunterladen(new Blob([Module.HEAPU8.slice(p, p + n)], { type: 'text/csv;charset=utf-8' }),
                'tracetabelle-' + dateiName(zl.stand.verfahren).replace(/-sort$/, '') + '.csv');
}

export const zusatz = {
  gerechnet: function () {
    var anfang = performance.now();
    t = JSON.parse(Module.UTF8ToString(Module._zl_tabelle()));
    gebaut = false;
    jetzt = -1;
    vorgaben();
    if (offen()) baue();
    dauer = performance.now() - anfang;
  },
  zeige: function () { markiere(offen()); },
  // An address with &tabelle=1 unfolds the table; one without it leaves
  // the table as it is.
  adresse: function () { return offen() ? '&tabelle=1' : ''; },
  ausAdresse: function (p) { if (p.tabelle === '1') $('zl-tabelle-auf').open = true; },
};

// When the program has started.
export function start() {
  $('zl-tabelle-auf').addEventListener('toggle', function () {
    if (offen() && !gebaut) baue(); else markiere(false);
    zl.adresse();
  });
  $('zl-tabelle-ort').addEventListener('click', function (ev) {
    var b = ev.target.closest('button[data-zeile]');
    if (!b) return;
    zl.pause();
    zl.zeige(t.zeilen[Number(b.dataset.zeile)].bis);
  });
  $('zl-tabelle-speichern').addEventListener('click', speichern);
  $('zl-blatt-drucken').addEventListener('click', function () { blatt(); window.print(); });
  // Printing from the browser's menu gives the worksheet too.
  window.addEventListener('beforeprint', blatt);
}
// For the tests and the bench.
export function fuerTests() {
  return { daten: function () { return t; }, jetzt: function () { return jetzt; }, zeileBei: zeileBei,
           blatt: blatt, dauer: function () { return dauer; } };
}
