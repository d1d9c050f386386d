// "Vorhersage" on the Zeitleiste: playing stops just before a decision of
// the procedure and asks the student what comes; the run plays on and says
// whether the answer was right and why. The questions are made from what the
// procedures reported of themselves during the run (comparisons with their
// outcome, exchanges, carried cards, ranges with their pivot): the page
// knows no procedure of its own.
import * as zl from './zeitleiste.js';
import * as F from './fragen.js';
import { zufallsReihe } from './gemeinsam.js';

var $ = function (id) { return document.getElementById(id); };
var v = {
  an: false, jede: false,
  alle: [],        // every question the run allows, in time order
  fragen: [],      // those asked in the mode chosen
  offen: null,     // the question shown
  gewaehlt: [],    // the slots picked so far (two-card questions)
  gemeldet: false, // the result of the run is out
  messung: [],     // ms from the stop to the question shown, per question
  urteilMessung: [],  // ms from the answer to the verdict shown
  angehaltenUm: 0,
};

// The procedures' reports of the run as the trace driver prints them.
function berichte() {
  return zl.stand.leiste.meldungen;
}

function waehle() { v.fragen = F.waehle(v.alle, v.jede); }

function frisch() {
  v.alle.forEach(function (q) { delete q.richtig; q.uebersprungen = false; });
  v.gemeldet = false;
  urteil(null);
  $('zl-ergebnis').hidden = true;
  $('zl-fehlerliste').textContent = '';
}

// A new run, or the same one computed again (an address that changes
// only the moment): the same run keeps what was answered and passed.
function neu() {
  schliesse();
  var lauf = zl.stand.verfahren + ':' + zl.stand.reihe.join(','), vorher = v.alle;
  v.berichte = berichte();
  v.alle = F.plane(v.berichte, zl.stand.verfahren);
  if (lauf === v.lauf && vorher.length === v.alle.length) {
    v.alle.forEach(function (q, i) { q.richtig = vorher[i].richtig; q.uebersprungen = vorher[i].uebersprungen; });
    v.gemeldet = false;
  } else {
    frisch();
  }
  v.lauf = lauf;
  waehle();
}

// A question of the setting whose moment the replay has passed without an
// answer (the slider, "Abspielen", a step, a key, a changed setting or
// address) counts as not answered, and is not asked again.
function uebergehe(t) {
  v.fragen.forEach(function (q) {
    if (q.stop < t && q.richtig === undefined && v.offen !== q) q.uebersprungen = true;
  });
}
function erledigt(q) { return q.richtig !== undefined || q.uebersprungen; }

// ---------------------------------------------------------------------
// What the picture shows at the stop.

function karten() {
  return Array.prototype.slice.call(document.querySelectorAll('#gd-root .gd-client > .gd-panel'), 0, 10);
}
function beschriftung(slot) { return zl.stand.reihe[v.platz[slot]]; }

// ---------------------------------------------------------------------
// Asking and answering.

function frage(q) {
  v.offen = q;
  v.gewaehlt = [];
  v.platz = F.plaetze(v.berichte, q.stop);
  var f = F.stelle(q, beschriftung);
  v.form = f;
  var antworten = $('zl-antworten');
  antworten.textContent = '';
  // The verdict on the answer before stays beside the new question until
  // the student answers it: at a high tempo the next question comes at once.
  $('zl-frage').hidden = false;
  $('zl-frage-text').textContent = f.text;
  var erste;
  if (f.von < 0) {
    [['Ja', true], ['Nein', false]].forEach(function (a) {
      var b = document.createElement('button');
      b.type = 'button';
      b.textContent = a[0];
      b.addEventListener('click', function () { antworte(a[1]); });
      antworten.appendChild(b);
    });
    erste = antworten.firstChild;
    $('zl-frage-wahl').textContent = 'Ja oder Nein wählen.';
  } else {
    var ks = karten();
    for (var k = f.von; k <= f.bis; k++) {
      var e = ks[v.platz[k]];
      e.dataset.zlName = e.getAttribute('aria-label') || '';
      e.dataset.zlRolle = e.getAttribute('role') || '';
      e.dataset.zlPlatz = String(k);
      e.setAttribute('role', 'button');
      e.setAttribute('aria-label', 'Karte ' + beschriftung(k) + ' auf Platz ' + (k + 1));
      e.tabIndex = k === f.von ? 0 : -1;
      e.classList.add('zl-karte');
      if (f.anzahl === 2) e.setAttribute('aria-pressed', 'false');
    }
    erste = ks[v.platz[f.von]];
    // The cards are a toolbar while they are asked for: a screen reader in
    // its reading mode would keep the arrows and digits for itself (a digit
    // jumps to a heading there); in a toolbar it hands them to the page.
    bild().setAttribute('role', 'toolbar');
    bild().setAttribute('aria-labelledby', 'zl-frage-text');
    // The hint names what the device has: taps on a touch screen alone,
    // keys where there is a keyboard and mouse.
    var tippen = matchMedia('(pointer: coarse)').matches && !matchMedia('(any-pointer: fine)').matches;
    $('zl-frage-wahl').textContent = tippen
      ? (f.anzahl === 2 ? 'Zwei Karten antippen (eine Karte, die mit sich selbst tauscht, zweimal).'
                        : 'Eine Karte antippen.')
      : (f.anzahl === 2 ? 'Zwei Karten wählen (eine Karte, die mit sich selbst tauscht, zweimal): '
                        : 'Eine Karte wählen: ') + 'Pfeiltasten und Eingabe, oder die Ziffer des Platzes (0 für Platz 10).';
  }
  erste.focus({ preventScroll: true });
  v.messung.push(performance.now() - v.angehaltenUm);
}

function bild() { return document.querySelector('#gd-root .gd-client'); }
function kartenZurueck() {
  if (bild()) {
    bild().removeAttribute('role');
    bild().removeAttribute('aria-labelledby');
  }
  karten().forEach(function (e) {
    if (!e.classList.contains('zl-karte')) return;
    // The card gets back the role it had: without it its name would be lost.
    if (e.dataset.zlRolle) e.setAttribute('role', e.dataset.zlRolle); else e.removeAttribute('role');
    delete e.dataset.zlRolle;
    e.removeAttribute('tabindex');
    e.removeAttribute('aria-pressed');
    e.classList.remove('zl-karte', 'zl-gewaehlt');
    if (e.dataset.zlName) e.setAttribute('aria-label', e.dataset.zlName); else e.removeAttribute('aria-label');
    delete e.dataset.zlName;
    delete e.dataset.zlPlatz;
  });
}

function schliesse() {
  if (!v.offen) return;
  var fokus = $('zl-frage').contains(document.activeElement) ||
              (document.activeElement && document.activeElement.classList.contains('zl-karte'));
  kartenZurueck();
  v.offen = null;
  $('zl-frage').hidden = true;
  $('zl-antworten').textContent = '';
  if (fokus) $('zl-pause').focus({ preventScroll: true });
}

function antworte(wahl) {
  var q = v.offen;
  if (!q) return;
  var beginn = performance.now();
  var u = F.urteile(q, wahl, beschriftung);
  q.richtig = u.ok;
  q.frage = v.form.text;
  q.urteil = u.text;
  schliesse();
  urteil(u);
  v.urteilMessung.push(performance.now() - beginn);
  melde(false);
  // The last decision can come at the run's very end; a Vergleich may play on.
  if (zl.stand.zeit >= zl.stand.leiste.ende) zumEnde();
  if (zl.stand.zeit < zl.stand.laenge) zl.abspielen();
}

// Right and wrong told apart by the word, a sign and a colour.
function urteil(u) {
  var e = $('zl-urteil');
  e.textContent = u ? u.text : '';
  e.classList.toggle('zl-richtig', !!u && u.ok);
  e.classList.toggle('zl-falsch', !!u && !u.ok);
}

function waehleKarte(k) {
  var f = v.form;
  if (!v.offen || f.von < 0) return;
  if (k < f.von || k > f.bis) {
    $('zl-frage-wahl').textContent = 'Platz ' + (k + 1) + ' gehört nicht zur Frage: Platz ' + (f.von + 1) + ' bis ' +
                                     (f.bis + 1) + '.';
    return;
  }
  var e = karten()[v.platz[k]];
  e.focus();
  v.gewaehlt.push(k);
  if (v.gewaehlt.length < f.anzahl) {
    e.classList.add('zl-gewaehlt');
    e.setAttribute('aria-pressed', 'true');
    $('zl-frage-wahl').textContent = 'Gewählt: ' + beschriftung(k) + ' auf Platz ' + (k + 1) + '. Noch eine Karte.';
    return;
  }
  antworte(v.gewaehlt.slice());
}

// The keys of a question come before the page's own: digits pick a slot,
// the arrows move among the cards (or the answers), Enter and Space answer.
function taste(ev) {
  if (!v.offen || ev.altKey || ev.ctrlKey || ev.metaKey) return;
  var ziel = ev.target, f = v.form;
  var inFrage = $('zl-frage').contains(ziel) || (ziel.classList && ziel.classList.contains('zl-karte'));
  var fertig = function () { ev.preventDefault(); ev.stopPropagation(); };
  if (/^[0-9]$/.test(ev.key) && f.von >= 0 && (inFrage || ziel === document.body)) {
    fertig();
    // A held key answers once: its repeats are no answers.
    if (!ev.repeat) waehleKarte(ev.key === '0' ? 9 : Number(ev.key) - 1);
    return;
  }
  if (!inFrage) return;
  var pfeil = { ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1 }[ev.key];
  if (ziel.classList.contains('zl-karte')) {
    var k = Number(ziel.dataset.zlPlatz);
    if (pfeil || ev.key === 'Home' || ev.key === 'End') {
      fertig();
      var n = ev.key === 'Home' ? f.von : ev.key === 'End' ? f.bis : Math.max(f.von, Math.min(f.bis, k + pfeil));
      var ks = karten();
      ks[v.platz[k]].tabIndex = -1;
      ks[v.platz[n]].tabIndex = 0;
      ks[v.platz[n]].focus();
    } else if (ev.key === 'Enter' || ev.key === ' ') {
      fertig();
      if (!ev.repeat) waehleKarte(k);
    }
    return;
  }
  if (ziel.tagName === 'BUTTON' && (ev.key === 'Enter' || ev.key === ' ')) {
    fertig();
    if (!ev.repeat) ziel.click();
  } else if (pfeil && ziel.tagName === 'BUTTON') {
    fertig();
    var b = pfeil < 0 ? ziel.previousElementSibling : ziel.nextElementSibling;
    if (b) b.focus();
  } else if (ev.key === 'j' || ev.key === 'n') {
    if (f.von < 0) { fertig(); if (!ev.repeat) antworte(ev.key === 'j'); }
  }
}

// ---------------------------------------------------------------------
// The score.

function melde(ende) {
  var w = F.wertung(v.fragen);
  w.ende = ende;
  document.dispatchEvent(new CustomEvent('zl-vorhersage', { detail: w }));
}

// The result comes at the asked run's own end, whatever else the slider
// reaches (a Vergleich).
function zumEnde() {
  if (v.gemeldet) return;
  v.gemeldet = true;
  schliesse();
  uebergehe(Infinity);
  $('zl-punkte').textContent = F.ergebnisText(F.wertung(v.fragen));
  fehlerliste();
  $('zl-ergebnis').hidden = false;
  melde(true);
}

// The end lists the wrong answers, each with its question, its verdict
// and "Ansehen", which shows its moment again.
function fehlerliste() {
  var liste = $('zl-fehlerliste');
  liste.textContent = '';
  v.fragen.filter(function (q) { return q.richtig === false; }).forEach(function (q) {
    var li = document.createElement('li');
    var b = document.createElement('button');
    b.type = 'button';
    b.textContent = 'Ansehen';
    b.setAttribute('aria-label', 'Ansehen: ' + q.frage);
    b.addEventListener('click', function () {
      zl.pause();
      zl.zeige(q.stop);
      zl.adresse();
    });
    var t = document.createElement('span');
    t.textContent = q.frage + ' ' + q.urteil;
    li.append(t, ' ', b);
    liste.appendChild(li);
  });
  liste.hidden = !liste.firstChild;
}

function nochmal() {
  zl.pause();
  frisch();
  zl.zeige(0);
  zl.adresse();
  $('zl-pause').focus({ preventScroll: true });
  zl.abspielen();
}

function schalte() {
  v.an = $('zl-vorhersage').checked;
  v.jede = $('zl-fragen').value === 'jede';
  schliesse();
  waehle();
  if (v.an) uebergehe(zl.stand.zeit);
  if (!v.an) { $('zl-ergebnis').hidden = true; urteil(null); }
  zl.adresse();
}

export const zusatz = {
  gerechnet: neu,
  zeige: function (t) {
    if (v.offen && t !== v.offen.stop) schliesse();
    if (!v.an) return;
    uebergehe(t);
    var ende = zl.stand.leiste.ende;
    if (ende > 0 && t >= ende && !v.offen &&
        !v.fragen.some(function (q) { return q.stop === t && !erledigt(q); })) zumEnde();
  },
  halt: function (von, bis) {
    if (!v.an) return null;
    for (var i = 0; i < v.fragen.length; i++) {
      var q = v.fragen[i];
      if (q.stop > bis) break;
      if (q.stop > von && !erledigt(q)) { v.angehaltenUm = performance.now(); return q.stop; }
    }
    return null;
  },
  angehalten: function (t) {
    for (var i = 0; i < v.fragen.length; i++)
      if (v.fragen[i].stop === t && !erledigt(v.fragen[i])) { frage(v.fragen[i]); return; }
  },
  adresse: function () { return (v.an ? '&vorhersage=1' : '') + (v.jede ? '&fragen=jede' : ''); },
  ausAdresse: function (p) {
    $('zl-vorhersage').checked = v.an = p.vorhersage === '1';
    v.jede = p.fragen === 'jede';
    $('zl-fragen').value = v.jede ? 'jede' : 'einige';
  },
};

// A learning platform starts the page for the questions: Vorhersage is on
// unless the address says otherwise (scorm.js).
export function einschalten() {
  v.an = true;
  $('zl-vorhersage').checked = true;
}

// While the page loads: the keys of a question come before the page's own.
export function vorab() {
  document.addEventListener('keydown', taste, true);
  document.addEventListener('keyup', function (ev) {
    if (v.offen && (ev.key === ' ' || ev.key === 'Enter')) ev.stopPropagation();
  }, true);
}

// When the program has started.
export function start() {
  $('zl-vorhersage').addEventListener('change', schalte);
  $('zl-fragen').addEventListener('change', schalte);
  $('zl-nochmal').addEventListener('click', nochmal);
  $('zl-neu').addEventListener('click', function () {
    zl.setzeReihe(zufallsReihe());
    $('zl-pause').focus({ preventScroll: true });
    zl.abspielen();
  });
  $('gd-root').addEventListener('click', function (ev) {
    var e = ev.target.closest && ev.target.closest('.zl-karte');
    if (e) waehleKarte(Number(e.dataset.zlPlatz));
  });
}
// For the tests: the questions and the score.
export function fuerTests() { return v; }
