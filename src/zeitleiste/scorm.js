// The Zeitleiste inside a learning platform: when the page was started by
// one (its SCORM 1.2 run-time, window.API, in a window above it or in the
// window that opened it), Vorhersage is on unless the address says
// otherwise, and the score of each finished Vorhersage goes to the platform:
// cmi.core.score.raw in percent (min 0, max 100) and cmi.core.lesson_status
// "passed" at 50 % or more, else "failed"; "incomplete" until the first
// Vorhersage ends. Without a platform nothing here does anything.
(function () {
  'use strict';
  var zl = window.zeitleiste;

  // The run-time in w or in a window above it; a window of another origin
  // cannot be asked and ends the search.
  function suche(w) {
    for (var n = 0; w && n < 12; n++) {
      try {
        if (w.API && typeof w.API.LMSInitialize === 'function') return w.API;
      } catch (e) {
        return null;
      }
      if (!w.parent || w.parent === w) break;
      w = w.parent;
    }
    return null;
  }
  var api = null;
  // The second picture of a Vergleich is no lesson of its own.
  if (/[#&]bild=1(&|$)/.test(location.hash)) return;
  try { api = suche(window) || (window.opener ? suche(window.opener) : null); } catch (e) { api = null; }
  var offen = false;

  function setze(k, wert) { return api.LMSSetValue(k, String(wert)) === 'true'; }

  function beginne() {
    if (!api || offen) return;
    offen = String(api.LMSInitialize('')) === 'true';
    if (!offen) return;
    var status = api.LMSGetValue('cmi.core.lesson_status');
    if (status === 'not attempted' || status === '') {
      setze('cmi.core.lesson_status', 'incomplete');
      api.LMSCommit('');
    }
  }

  function ende() {
    if (!offen) return;
    offen = false;
    api.LMSFinish('');
  }

  if (!api) return;
  beginne();
  zl.zusaetze.push({
    // The platform started the page for the questions.
    ausAdresse: function (p) {
      if (p.vorhersage !== undefined) return;
      zl.vorhersage.an = true;
      document.getElementById('zl-vorhersage').checked = true;
    },
  });
  document.addEventListener('zl-vorhersage', function (ev) {
    var d = ev.detail;
    if (!offen || !d.ende || d.gestellt === 0) return;
    var prozent = Math.round((100 * d.richtig) / d.gestellt);
    setze('cmi.core.score.min', 0);
    setze('cmi.core.score.max', 100);
    setze('cmi.core.score.raw', prozent);
    setze('cmi.core.lesson_status', prozent >= 50 ? 'passed' : 'failed');
    api.LMSCommit('');
  });
  window.addEventListener('pagehide', ende);
  zl.scorm = function () { return offen; };
})();
