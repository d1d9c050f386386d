// The page side of the Zeitleiste: its controls, playing on the page's
// clock, stepping, the keyboard and the address. The picture itself is drawn
// by the program (Zeitleiste.cpp): the page only says which moment to show.
// The state is this module's own; the other parts of the page read it
// through stand and change it only through the functions exported here.
import { NAMEN, sekunden, zufallsReihe } from './gemeinsam.js';

var START = ['25', '10', '18', '30', '24', '12', '35', '33', '18', '20'];
var byNumber = function (a, b) { return Number(a) - Number(b); };
var VORGABEN = {
  start: function () { return START.slice(); },
  sortiert: function () { return START.slice().sort(byNumber); },
  absteigend: function () { return START.slice().sort(byNumber).reverse(); },
  gleich: function () { return START.map(function () { return '25'; }); },
  zufall: function () { return zufallsReihe(); },
};

var $ = function (id) { return document.getElementById(id); };
// What the other parts of the page add (counters, Vorhersage, ...), in the
// order start() is given them: objects with any of gerechnet(), zeige(t),
// adresse() -> '&k=v', ausAdresse(p), halt(from, to) -> a time to stop at or
// null, angehalten(t).
var zusaetze = [];
// The second picture of a Vergleich (&bild=1 when the page loads).
var imRahmen = false;
function fuerZusaetze(name, a, b) {
  for (var i = 0; i < zusaetze.length; i++) if (zusaetze[i][name]) zusaetze[i][name](a, b);
}
// The earliest time in (from, to] at which an addition wants playing to stop.
function halt(from, to) {
  var h = null;
  zusaetze.forEach(function (z) {
    var t = z.halt ? z.halt(from, to) : null;
    if (t !== null && t !== undefined && (h === null || t < h.t)) h = { t: t, z: z };
  });
  return h;
}
function anhalten(h) {
  pause();
  zeige(h.t);
  if (h.z.angehalten) h.z.angehalten(h.t);
}
var s = {
  verfahren: 0, reihe: START.slice(),
  leiste: { ende: 0, moments: [0], saetze: [] },
  zeit: 0, gezeigt: -1, spielt: false, tempo: 1, zuletzt: 0, satz: null,
  // How far the slider reaches: the run's end, or a later end of what is
  // shown beside it (a Vergleich). The run's own end stays leiste.ende.
  laenge: 0,
};
// What the other parts of the page read of the state; none of them writes it.
export const stand = Object.freeze({
  get verfahren() { return s.verfahren; },
  get reihe() { return s.reihe; },
  get leiste() { return s.leiste; },
  get zeit() { return s.zeit; },
  get laenge() { return s.laenge; },
  get tempo() { return s.tempo; },
  get spielt() { return s.spielt; },
});

// A token as a message quotes it: at most its first 20 characters.
function zitat(t) {
  var z = Array.from(t);
  return '„' + (z.length > 20 ? z.slice(0, 20).join('') + '…' : t) + '“';
}

// The row of the field: ten whole numbers from 10 to 99, or a German
// message that says what is wrong.
export function liesReihe(text) {
  var teile = text.split(/[\s,;]+/).filter(function (t) { return t.length > 0; });
  for (var i = 0; i < teile.length; i++) {
    if (!/^[0-9]{2}$/.test(teile[i]) || teile[i][0] === '0')
      return { fehler: zitat(teile[i]) + ' ist keine ganze Zahl von 10 bis 99.' };
  }
  if (teile.length !== 10)
    return { fehler: 'Die Reihe hat ' + teile.length + (teile.length === 1 ? ' Zahl' : ' Zahlen') +
                     ', sie braucht genau zehn.' };
  return { reihe: teile };
}

// The latest index i with a[i][key] (or a[i]) <= t, or -1.
export function bisZu(a, t, key) {
  var lo = 0, hi = a.length - 1, at = -1;
  while (lo <= hi) {
    var m = (lo + hi) >> 1;
    if ((key === undefined ? a[m] : a[m][key]) <= t) { at = m; lo = m + 1; } else hi = m - 1;
  }
  return at;
}

function eigeneAdresse() {
  var h = '#verfahren=' + s.verfahren + '&reihe=' + s.reihe.join(',') + '&t=' + Math.round(s.zeit);
  zusaetze.forEach(function (z) { if (z.adresse) h += z.adresse(); });
  return h;
}

export function adresse() {
  // A picture shown inside another page (a Vergleich) is given its
  // address by that page and never writes one of its own over it.
  if (imRahmen) return;
  var h = eigeneAdresse();
  if (location.hash !== h) history.replaceState(null, '', h);
}

// The sentence for the eye at time t, from everything the narrator had to
// tell, none left out: the latest pass (or range, or the run's begin or
// end) with all told at its time, then the latest step after it.
function stufe(art) { return art === 'lauf' || art === 'neuer lauf' ? 3 : art === 'durchgang' || art === 'teilung' ? 2 : 1; }
function augenSatz(t) {
  var a = s.leiste.schritte || [], k = bisZu(a, t, 0), teile = [], i;
  var p = k;
  while (p >= 0 && stufe(a[p][1]) < 2) p--;
  if (p >= 0) {
    for (i = p; i > 0 && a[i - 1][0] === a[p][0]; i--);
    for (; i <= p; i++) teile.push(a[i][2]);
  }
  if (k > p) {
    for (i = k; i - 1 > p && a[i - 1][0] === a[k][0]; i--);
    for (; i <= k; i++) teile.push(a[i][2]);
  }
  return teile.join(' ');
}

// Shows virtual time t: the picture of the latest moment at or before it,
// the slider, the time and the sentence said last.
export function zeige(t) {
  s.zeit = Math.max(0, Math.min(t, s.laenge));
  var i = bisZu(s.leiste.moments, s.zeit);
  if (i !== s.gezeigt) {
    Module._zl_zeige(s.leiste.moments[i]);
    s.gezeigt = i;
    // While playing, the address waits for the pause: the browser would
    // throttle a page that rewrites it many times a second.
    if (!s.spielt) adresse();
  }
  var zeit = $('zl-zeit');
  zeit.value = String(Math.round(s.zeit));
  var text = sekunden(s.zeit) + ' von ' + sekunden(s.laenge);
  // Read out as time, not as milliseconds: "20,0 Sekunden von 81,2".
  zeit.setAttribute('aria-valuetext', sekunden(s.zeit).replace(' s', ' Sekunden') + ' von ' +
                    sekunden(s.laenge).replace(' s', ''));
  $('zl-anzeige').textContent = text;
  // The screen reader hears the narrator's sentences as it said them,
  // thinned to keep pace with speech; the eye reads the whole step.
  var k = bisZu(s.leiste.saetze, s.zeit, 0);
  var satz = k >= 0 ? s.leiste.saetze[k][1] : '';
  if (satz !== s.satz) { $('zl-ansage').textContent = satz; s.satz = satz; }
  var auge = augenSatz(s.zeit);
  if (auge !== s.auge) { $('zl-satz').textContent = auge; s.auge = auge; }
  fuerZusaetze('zeige', s.zeit);
}

// Runs the setup and shows moment t of it.
export function rechne(t) {
  var fokus = document.activeElement;
  var n = Module.ccall('zl_rechne', 'number', ['number', 'string'], [s.verfahren, s.reihe.join(',')]);
  if (!n) return false;
  s.leiste = Object.freeze(JSON.parse(Module.UTF8ToString(Module._zl_leiste())));
  s.laenge = s.leiste.ende;
  fuerZusaetze('gerechnet');
  // The picture's own radio group shows the procedure and takes no input.
  var fenster = document.querySelector('#gd-root .gd-window');
  fenster.querySelectorAll('.gd-group, .gd-button').forEach(function (e) { e.inert = true; });
  // The picture is a group of cards and pointers, not a window of its own.
  fenster.removeAttribute('aria-labelledby');
  fenster.setAttribute('role', 'group');
  fenster.setAttribute('aria-label', 'Bild');
  if (fokus && fokus !== document.body && fokus.isConnected) fokus.focus({ preventScroll: true });
  $('zl-zeit').max = String(s.laenge);
  $('zl-verfahren').value = String(s.verfahren);
  $('zl-reihe').value = s.reihe.join(',');
  s.gezeigt = -1;
  s.satz = null;
  s.auge = null;
  zeige(t);
  adresse();
  return true;
}

// The message, and whether it is about the row in the field.
function fehler(text, reiheFalsch) {
  $('zl-fehler').textContent = text;
  $('zl-reihe').setAttribute('aria-invalid', (reiheFalsch === undefined ? text : reiheFalsch) ? 'true' : 'false');
}

export function setzeReihe(reihe) {
  pause();
  s.reihe = reihe;
  fehler('');
  rechne(0);
}

function bild(jetzt) {
  if (!s.spielt) return;
  // A frame's time can lie before the moment playing began: time never
  // runs back.
  var ziel = s.zeit + Math.max(0, jetzt - s.zuletzt) * s.tempo;
  var h = halt(s.zeit, ziel);
  if (h) { anhalten(h); return; }
  zeige(ziel);
  s.zuletzt = jetzt;
  if (s.zeit >= s.laenge) { pause(); return; }
  requestAnimationFrame(bild);
}

export function abspielen() {
  if (s.spielt) return;
  if (s.zeit >= s.laenge) zeige(0);
  s.spielt = true;
  s.zuletzt = performance.now();
  requestAnimationFrame(bild);
}

// The slider reaches to ms, at least the run's own end.
export function setzeLaenge(ms) {
  s.laenge = Math.max(s.leiste.ende, ms);
  $('zl-zeit').max = String(s.laenge);
}

export function pause() {
  if (!s.spielt) return;
  s.spielt = false;
  adresse();
}

// One moment on (+1) or back (-1) from the one shown.
export function schritt(d) {
  pause();
  var i = bisZu(s.leiste.moments, s.zeit) + d;
  if (i < 0 || i >= s.leiste.moments.length) return;
  var h = d > 0 ? halt(s.zeit, s.leiste.moments[i]) : null;
  if (h) { anhalten(h); return; }
  zeige(s.leiste.moments[i]);
}

// #verfahren=4&reihe=35,33,...&t=12000; what is missing or wrong keeps its
// default. A part that cannot be read (a cut %-escape) is left out, with a
// note; the rest is used.
function ausAdresse() {
  var p = {}, unlesbar = [];
  location.hash.replace(/^#/, '').split('&').forEach(function (kv) {
    var at = kv.indexOf('=');
    if (at <= 0) return;
    try {
      p[kv.slice(0, at)] = decodeURIComponent(kv.slice(at + 1));
    } catch (e) {
      unlesbar.push(kv);
    }
  });
  var v = Number(p.verfahren);
  s.verfahren = /^[0-4]$/.test(p.verfahren || '') ? v : 0;
  var r = p.reihe !== undefined ? liesReihe(p.reihe) : { reihe: START.slice() };
  s.reihe = r.reihe || START.slice();
  var notiz = unlesbar.length ? 'Ein Teil der Adresse ist nicht lesbar und bleibt unbeachtet: ' +
                                unlesbar.map(zitat).join(', ') + '.' : '';
  fehler([r.fehler ? r.fehler + ' Die Startreihe wird gezeigt.' : '', notiz].filter(Boolean).join(' '), !!r.fehler);
  var t = /^[0-9]+$/.test(p.t || '') ? Number(p.t) : 0;
  fuerZusaetze('ausAdresse', p);
  rechne(t);
}

// When the program has started: the additions (in the order in which they
// hear each call) and the controls; then the run of the address.
export function start(liste) {
  liste.forEach(function (z) { zusaetze.push(z); });
  $('zl-verfahren').addEventListener('change', function () {
    pause();
    s.verfahren = Number(this.value);
    rechne(0);
  });
  $('zl-aufbau').addEventListener('submit', function (ev) {
    ev.preventDefault();
    var r = liesReihe($('zl-reihe').value);
    if (r.fehler) { fehler(r.fehler); return; }
    setzeReihe(r.reihe);
  });
  document.querySelectorAll('[data-vorgabe]').forEach(function (b) {
    b.addEventListener('click', function () { setzeReihe(VORGABEN[b.dataset.vorgabe]()); });
  });
  $('zl-abspielen').addEventListener('click', abspielen);
  $('zl-pause').addEventListener('click', pause);
  $('zl-zurueck').addEventListener('click', function () { schritt(-1); });
  $('zl-vor').addEventListener('click', function () { schritt(1); });
  $('zl-tempo').addEventListener('change', function () { s.tempo = Number(this.value); });
  $('zl-zeit').addEventListener('input', function () { pause(); zeige(Number(this.value)); });
  // Space plays and pauses, the arrows step, F turns full screen on and
  // off, but only where no control takes the key itself: the row's field
  // and the lists take every key, a button, check box or summary takes
  // Space (and F is a letter for none of those).
  var eigen = function (e) { return e && (e.id === 'zl-reihe' || e.tagName === 'SELECT' || e.isContentEditable); };
  var nimmtLeertaste = function (e) {
    return e && (e.tagName === 'BUTTON' || e.tagName === 'SUMMARY' || e.tagName === 'A' ||
                 (e.tagName === 'INPUT' && (e.type === 'checkbox' || e.type === 'radio')));
  };
  document.addEventListener('keydown', function (ev) {
    if (ev.altKey || ev.ctrlKey || ev.metaKey || eigen(ev.target)) return;
    if (ev.key === ' ') {
      if (nimmtLeertaste(ev.target)) return;
      ev.preventDefault();
      if (!ev.repeat) { if (s.spielt) pause(); else abspielen(); }
    } else if (ev.key === 'ArrowLeft' || ev.key === 'ArrowDown') {
      ev.preventDefault();
      schritt(-1);
    } else if (ev.key === 'ArrowRight' || ev.key === 'ArrowUp') {
      ev.preventDefault();
      schritt(1);
    } else if ((ev.key === 'f' || ev.key === 'F') && !ev.repeat) {
      ev.preventDefault();
      vollbild();
    }
  });
  $('zl-vollbild').addEventListener('click', vollbild);
  $('zl-link').addEventListener('click', linkKopieren);
  if (!document.fullscreenEnabled) $('zl-vollbild').hidden = true;
  document.addEventListener('fullscreenchange', function () {
    $('zl-vollbild').textContent = document.fullscreenElement ? 'Vollbild beenden' : 'Vollbild';
  });
  // The stage takes the screen's height less the bar above it: the
  // picture is fitted to that room (library.js) whenever the bar's height
  // changes.
  if (!imRahmen) $('gd-root').dataset.gdRaum = '';
  var leiste = document.querySelector('.zl-leiste');
  var leisteMessen = function () {
    var oben = leiste.getBoundingClientRect().top < document.querySelector('.zl-buehne').getBoundingClientRect().top;
    var h = oben ? leiste.offsetHeight + 'px' : '0px';
    if (document.documentElement.style.getPropertyValue('--zl-leiste') === h) return;
    document.documentElement.style.setProperty('--zl-leiste', h);
    window.dispatchEvent(new Event('resize'));
  };
  if (window.ResizeObserver) new ResizeObserver(leisteMessen).observe(leiste);
  window.addEventListener('resize', leisteMessen);
  leisteMessen();
  // A hidden tab gets no frames: the Zeitleiste pauses and stays where it
  // was, instead of jumping by the time it was away.
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) pause();
  });
  // A new address (typed, a link, back or forward) is applied at once,
  // also while playing: playing stops without writing the old address
  // back over the new one.
  window.addEventListener('hashchange', function () {
    if (location.hash === eigeneAdresse()) return;
    s.spielt = false;
    ausAdresse();
  });
  ausAdresse();
  document.body.dataset.bereit = '1';
}

// The address of the moment shown, without the counters (they follow from
// the moment), to the clipboard; the page says what it copied, or, where
// the browser allows no copying, shows the link to copy by hand.
function linkKopieren() {
  var link = location.href.replace(/#.*$/, '') + eigeneAdresse().replace(/&vergleiche=[0-9]+&vertauschungen=[0-9]+/, '');
  var meldung = $('zl-link-meldung');
  var von = Promise.resolve().then(function () { return navigator.clipboard.writeText(link); });
  von.then(function () { meldung.textContent = 'Link kopiert: ' + link; },
           function () { meldung.textContent = 'Der Browser lässt nicht kopieren. Der Link zum Kopieren: ' + link; });
}

function vollbild() {
  if (!document.fullscreenEnabled) return;
  if (document.fullscreenElement) document.exitFullscreen();
  else document.documentElement.requestFullscreen().catch(function () {});
}

// While the page loads: whether it is the second picture of a Vergleich,
// and the procedures in the lists.
export function vorab() {
  imRahmen = /[#&]bild=1(&|$)/.test(location.hash);
  ['zl-verfahren', 'zl-mit'].forEach(function (id) {
    NAMEN.forEach(function (name, v) { $(id).add(new Option(name, String(v))); });
  });
}
// The second picture of a Vergleich shows only its picture and the moment
// it is told.
export function nurBild() { return imRahmen; }

// For the tests and the bench: the state, and the steps as the page takes them.
export function fuerTests() {
  return { stand: s, zeige: zeige, schritt: schritt, rechne: rechne, abspielen: abspielen, pause: pause,
           setzeReihe: setzeReihe, adresse: adresse, zusaetze: zusaetze, setzeLaenge: setzeLaenge };
}
