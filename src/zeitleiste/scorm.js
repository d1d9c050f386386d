// The Zeitleiste inside a learning platform: when the page was started by
// one (its SCORM 1.2 run-time, window.API, in a window above it or in the
// window that opened it), Vorhersage is on unless the address says
// otherwise, and the score of each finished Vorhersage goes to the platform:
// cmi.core.score.raw in percent of the run's questions (min 0, max 100;
// the best score stays), cmi.core.lesson_status "passed" at 50 % or more,
// else "failed" (a pass or a completion stays), cmi.core.session_time, and
// a commit; "incomplete" at the first start. LMSFinish when the page is
// left. Every call of the platform is guarded: one that is missing, throws
// or refuses leaves the page working, and one line under the result says
// in German that the score was not recorded and why.
import * as zl from './zeitleiste.js';
import * as F from './fragen.js';
import * as vorhersage from './vorhersage.js';

var $ = function (id) { return document.getElementById(id); };
var api = null;
var p = null;  // what the page knows of the platform, once one started it

// The run-time in w or in a window above it; a window of another origin
// cannot be asked and ends the search.
function suche(w) {
  for (var n = 0; w && n < 12; n++) {
    try {
      if (w.API && typeof w.API.LMSInitialize === 'function') return w.API;
      if (!w.parent || w.parent === w) break;
      w = w.parent;
    } catch (e) {
      return null;
    }
  }
  return null;
}
// One call of the platform: its answer as text, or null when it threw or
// the call is missing.
function rufe(name, a, b) {
  try {
    if (!api || typeof api[name] !== 'function') return null;
    var r = arguments.length > 2 ? api[name](a, b) : api[name](a);
    return r === undefined || r === null ? '' : String(r);
  } catch (e) {
    return null;
  }
}
// Why the platform refused, if it says: "Fehler 101: General Exception".
function warum() {
  var nr = rufe('LMSGetLastError');
  if (nr === null || nr === '' || nr === '0') return '';
  var text = rufe('LMSGetErrorString', nr);
  return 'Fehler ' + nr + (text ? ': ' + text : '');
}
function zeile(text) {
  var e = $('zl-plattform');
  if (!e) return;
  e.textContent = text;
  e.hidden = !text;
}
function nichtGespeichert(grund, rufName) {
  var wie = rufName ? ' (' + rufName + (grund ? ', ' + grund : '') + ')' : grund ? ' (' + grund + ')' : '';
  p.fehler = 'Das Ergebnis wird nicht gespeichert: die Lernplattform ' +
             (rufName ? 'hat es abgelehnt' : 'ist nicht erreichbar') + wie + '.';
  zeile(p.fehler);
}

function setze(k, wert) {
  var r = rufe('LMSSetValue', k, String(wert));
  if (r === 'true') return true;
  nichtGespeichert(r === null ? 'der Aufruf ist gescheitert' : warum(), 'LMSSetValue ' + k);
  return false;
}
function commit() {
  var r = rufe('LMSCommit', '');
  if (r === 'true') return true;
  nichtGespeichert(r === null ? 'der Aufruf ist gescheitert' : warum(), 'LMSCommit');
  return false;
}

function beginne() {
  if (!api) {
    p.fehler = 'Das Ergebnis wird nicht gespeichert: die Seite findet keine Lernplattform, die es annimmt.';
    return;
  }
  var r = rufe('LMSInitialize', '');
  if (r !== 'true') {
    nichtGespeichert(r === null ? 'der Aufruf ist gescheitert' : warum(), 'LMSInitialize');
    return;
  }
  p.offen = true;
  var status = rufe('LMSGetValue', 'cmi.core.lesson_status');
  var raw = rufe('LMSGetValue', 'cmi.core.score.raw');
  p.vorher = { status: status || '', raw: raw || '' };
  if (status === 'not attempted' || status === '' || status === null) {
    if (setze('cmi.core.lesson_status', 'incomplete')) commit();
    p.vorher.status = 'incomplete';
  }
}

function sitzung() { return setze('cmi.core.session_time', F.sitzungszeit(Date.now() - p.beginn)); }

function ende() {
  if (!p.offen) return;
  p.offen = false;
  // A page the browser keeps and shows again has no session left.
  p.fehler = 'Das Ergebnis wird nicht gespeichert: die Sitzung mit der Lernplattform ist beendet.';
  sitzung();
  rufe('LMSFinish', '');
}

function ergebnis(w) {
  if (!p.offen) { zeile(p.fehler); return; }
  var neu = F.scormBericht(p.vorher, w);
  p.fehler = '';
  var ok = setze('cmi.core.score.min', 0) && setze('cmi.core.score.max', 100) &&
           setze('cmi.core.score.raw', neu.raw) && setze('cmi.core.lesson_status', neu.status) && sitzung() &&
           commit();
  if (!ok) return;
  p.vorher = neu;
  p.zuletzt = neu;
  zeile('An die Lernplattform übertragen: ' + w.prozent + ' %, ' + (w.bestanden ? 'bestanden' : 'nicht bestanden') +
        (neu.raw !== w.prozent || neu.status !== (w.bestanden ? 'passed' : 'failed')
          ? '; dort bleibt das bessere Ergebnis: ' + neu.raw + ' %' + (neu.status === 'passed' ? ', bestanden' : '') : '') +
        '.');
}

// While the page loads: the platform, if one started the page, and what
// the page adds for it (or null).
export function vorab() {
  // The second picture of a Vergleich is no lesson of its own.
  if (zl.nurBild()) return null;
  try { api = suche(window) || (window.opener ? suche(window.opener) : null); } catch (e) { api = null; }
  // Started by another page (a frame, or a window it opened) but with no
  // run-time found: a platform that does not speak SCORM 1.2.
  var eingebettet = false;
  try { eingebettet = window.parent !== window || !!window.opener; } catch (e) { eingebettet = true; }
  if (!api && !eingebettet) return null;

  p = { offen: false, fehler: '', beginn: Date.now(), vorher: { status: '', raw: '' }, zuletzt: null };
  beginne();
  document.addEventListener('zl-vorhersage', function (ev) {
    var w = ev.detail;
    if (!w.ende || w.gesamt === 0) return;
    ergebnis(w);
  });
  window.addEventListener('pagehide', ende);
  if (!api) return null;
  return {
    // The platform started the page for the questions.
    ausAdresse: function (q) {
      if (q.vorhersage !== undefined) return;
      vorhersage.einschalten();
    },
  };
}
// For the tests: what the page knows of the platform.
export function fuerTests() {
  return p ? { scorm: function () { return p.offen; }, plattform: p } : {};
}
