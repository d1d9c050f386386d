// "Vorhersage" on the Zeitleiste: playing stops just before a decision of
// the procedure and asks the student what comes; the run plays on and says
// whether the answer was right and why. The questions are made from what the
// procedures reported of themselves during the run (comparisons with their
// outcome, exchanges, carried cards, ranges with their pivot): the page
// knows no procedure of its own.
(function () {
  'use strict';
  var zl = window.zeitleiste;
  var $ = function (id) { return document.getElementById(id); };
  var EINIGE_ABSTAND = 6000;  // "einige": at most one question per this many ms of a pass
  var v = {
    an: false, jede: false,
    alle: [],        // every question the run allows, in time order
    fragen: [],      // those asked in the mode chosen
    offen: null,     // the question shown
    gewaehlt: [],    // the slots picked so far (two-card questions)
    richtig: 0, gestellt: 0, gemeldet: false,
    messung: [],     // ms from the stop to the question shown, per question
    angehaltenUm: 0,
  };

  // The slot table at time t: which card (0 to 9, as in the row) stands in
  // each slot, after the exchanges reported by then.
  function plaetze(t) {
    var p = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9];
    zl.stand.leiste.meldungen.forEach(function (m) {
      if (m[1] === 'swap' && m[0] <= t) { var x = p[m[2]]; p[m[2]] = p[m[3]]; p[m[3]] = x; }
    });
    return p;
  }

  // Every question of the run, from its reports. pass counts the passes (in
  // Quick Sort: a new range, or a further round of the partition).
  function alleFragen() {
    var ms = zl.stand.leiste.meldungen, item = zl.stand.verfahren;
    var out = [], pass = -1, bereich = null;
    // The first report of kind art (or any of arten) after index i, before a
    // report of one of the kinds in bis.
    function danach(i, arten, bis) {
      for (var j = i + 1; j < ms.length; j++) {
        if (arten.indexOf(ms[j][1]) >= 0) return ms[j];
        if (bis.indexOf(ms[j][1]) >= 0) return null;
      }
      return null;
    }
    ms.forEach(function (m, i) {
      var art = m[1];
      if (art === 'range') { pass++; bereich = { lo: m[2], hi: m[3], pivot: m[4] }; }
      if (art === 'pass' && (item !== 4 || m[2] > 0)) pass++;
      if ((item === 0 || item === 1) && art === 'compare') {
        out.push({ art: 'tausch', stop: m[0], pass: pass, a: m[2], b: m[3], ausgang: m[4],
                   ja: danach(i, ['exchange'], ['compare', 'pass']) !== null });
      } else if (item === 2 && art === 'carry') {
        out.push({ art: 'kleinste', stop: m[0] - 1, pass: pass, von: m[2], nach: m[3] });
      } else if (item === 3 && art === 'pass') {
        var erste = danach(i, ['compare', 'carry'], ['pass']);
        var ziel = danach(i, ['carry'], ['pass']);
        if (erste && ziel) out.push({ art: 'einfuegen', stop: erste[0] - 1, pass: pass, von: ziel[2], nach: ziel[3] });
      } else if (item === 4 && art === 'range') {
        out.push({ art: 'pivot', stop: m[0] - 1, pass: pass, lo: m[2], hi: m[3], pivot: m[4] });
      } else if (item === 4 && art === 'pass') {
        var tausch = danach(i, ['exchange'], ['pass', 'range']);
        var zuerst = danach(i, ['compare', 'exchange'], ['pass', 'range']);
        if (tausch && bereich) {
          out.push({ art: 'quick', stop: zuerst[0] - 1, pass: pass, a: tausch[2], b: tausch[3],
                     lo: bereich.lo, hi: bereich.hi, pivot: bereich.pivot });
        }
      }
    });
    // A question at the very start would stop nothing: its answer shows
    // from the first picture on. One question per moment.
    var gesehen = {};
    return out.filter(function (q) {
      if (q.stop <= 0 || gesehen[q.stop]) return false;
      gesehen[q.stop] = true;
      return true;
    }).sort(function (x, y) { return x.stop - y.stop; });
  }

  // The questions of the mode: every decision, or at least one per pass
  // and otherwise at most one per EINIGE_ABSTAND.
  function waehle() {
    if (v.jede) { v.fragen = v.alle.slice(); return; }
    var letzte = null;
    v.fragen = v.alle.filter(function (q) {
      if (letzte && q.pass === letzte.pass && q.stop - letzte.stop < EINIGE_ABSTAND) return false;
      letzte = q;
      return true;
    });
  }

  function neu() {
    schliesse();
    v.alle = alleFragen();
    v.fragen.forEach(function (q) { q.beantwortet = false; });
    waehle();
    v.richtig = 0;
    v.gestellt = 0;
    v.gemeldet = false;
    $('zl-urteil').textContent = '';
    $('zl-ergebnis').hidden = true;
  }

  // ---------------------------------------------------------------------
  // What the picture shows at the stop.

  function karten() {
    return Array.prototype.slice.call(document.querySelectorAll('#gd-root .gd-client > .gd-panel'), 0, 10);
  }
  function beschriftung(slot) { return zl.stand.reihe[v.platz[slot]]; }

  // The question's text, the slots that may be picked (null: Ja / Nein)
  // and how many.
  function stelle(q) {
    var B = beschriftung;
    switch (q.art) {
      case 'tausch':
        return { text: 'Werden ' + B(q.a) + ' und ' + B(q.b) + ' getauscht?', von: -1 };
      case 'kleinste':
        return { text: 'Welche Karte ist die kleinste ab Platz ' + (q.nach + 1) + '?', von: q.nach, bis: 9, anzahl: 1 };
      case 'einfuegen':
        return { text: 'Auf welchen Platz kommt ' + B(q.von) + '?', von: 0, bis: q.von, anzahl: 1 };
      case 'pivot':
        return { text: 'Wo liegt der nächste Pivot? Der Bereich reicht von Platz ' + (q.lo + 1) + ' bis ' + (q.hi + 1) + '.',
                 von: q.lo, bis: q.hi, anzahl: 1 };
      default:
        return { text: 'Welche zwei Karten tauschen als Nächstes? Bereich Platz ' + (q.lo + 1) + ' bis ' + (q.hi + 1) +
                       ', Pivot ' + B(q.pivot) + '.', von: q.lo, bis: q.hi, anzahl: 2 };
    }
  }

  // Right or not, and the sentence why.
  function urteile(q, wahl) {
    var B = beschriftung, text, ok;
    var wie = function (x, y) { return x === y ? 'gleich' : Number(x) < Number(y) ? 'kleiner als' : 'größer als'; };
    if (q.art === 'tausch') {
      ok = wahl === q.ja;
      var A = B(q.a), C = B(q.b);
      text = q.ausgang > 0 ? A + ' ist größer als ' + C + ', also wird getauscht.'
           : q.ausgang === 0 ? A + ' ist gleich ' + C + ', nicht größer, also wird nicht getauscht.'
           : A + ' ist kleiner als ' + C + ', also wird nicht getauscht.';
    } else if (q.art === 'kleinste') {
      var m = q.von, M = B(m), p = wahl[0];
      var gleiche = [];
      for (var k = q.nach; k <= 9; k++) if (k !== m && B(k) === M) gleiche.push(k);
      var seite = gleiche.length === 0 ? '' : gleiche.every(function (g) { return g < m; }) ? 'rechte' : 'linke';
      ok = p === m;
      if (ok) text = M + ' auf Platz ' + (m + 1) + ' ist die kleinste ab Platz ' + (q.nach + 1) + '.' +
                     (seite ? ' Bei gleichen Zahlen nimmt Auswählen Sort die ' + seite + '.' : '');
      else if (B(p) === M) text = B(p) + ' auf Platz ' + (p + 1) + ' ist auch die kleinste, aber bei gleichen Zahlen' +
                                  ' nimmt Auswählen Sort die ' + seite + ', auf Platz ' + (m + 1) + '.';
      else text = B(p) + ' ist ' + wie(B(p), M) + ' ' + M + '; die kleinste ab Platz ' + (q.nach + 1) + ' ist ' + M +
                  ' auf Platz ' + (m + 1) + '.';
    } else if (q.art === 'einfuegen') {
      var i = q.von, z = q.nach, X = B(i);
      ok = wahl[0] === z;
      if (z === i && i === 0) text = X + ' bleibt auf Platz 1: davor liegt keine Karte.';
      else if (z === i) text = X + ' bleibt auf Platz ' + (i + 1) + ': ' + B(i - 1) + ' davor ist ' +
                               (B(i - 1) === X ? 'gleich, nicht größer.' : 'nicht größer.');
      else if (z === 0) text = X + ' kommt auf Platz 1: alle Karten davor sind größer.';
      else text = X + ' kommt auf Platz ' + (z + 1) + ': die Karten von Platz ' + (z + 1) + ' bis ' + i +
                  ' sind größer, ' + B(z - 1) + ' auf Platz ' + z + ' ist ' +
                  (B(z - 1) === X ? 'gleich, nicht größer.' : 'nicht größer.');
    } else if (q.art === 'pivot') {
      ok = wahl[0] === q.pivot;
      text = 'Der Pivot liegt auf Platz ' + (q.pivot + 1) + ', in der Mitte von Platz ' + (q.lo + 1) + ' bis ' +
             (q.hi + 1) + ((q.lo + q.hi) % 2 ? ', abgerundet.' : '.');
    } else {
      var w = wahl.slice().sort(function (x, y) { return x - y; });
      ok = w[0] === Math.min(q.a, q.b) && w[1] === Math.max(q.a, q.b);
      var P = B(q.pivot);
      text = q.a === q.b
        ? B(q.a) + ' auf Platz ' + (q.a + 1) + ' tauscht mit sich selbst: beide Suchen halten dort an.'
        : B(q.a) + ' auf Platz ' + (q.a + 1) + ' und ' + B(q.b) + ' auf Platz ' + (q.b + 1) +
          ' tauschen: von links hält die Suche bei ' + B(q.a) + ', nicht kleiner als der Pivot ' + P +
          ', von rechts bei ' + B(q.b) + ', nicht größer.';
    }
    return { ok: ok, text: (ok ? 'Richtig: ' : 'Nicht ganz: ') + text };
  }

  // ---------------------------------------------------------------------
  // Asking and answering.

  function frage(q) {
    v.offen = q;
    v.gewaehlt = [];
    v.platz = plaetze(q.stop);
    var f = stelle(q);
    v.form = f;
    var antworten = $('zl-antworten');
    antworten.textContent = '';
    $('zl-urteil').textContent = '';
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
      $('zl-frage-wahl').textContent = (f.anzahl === 2
        ? 'Zwei Karten wählen (eine Karte, die mit sich selbst tauscht, zweimal): '
        : 'Eine Karte wählen: ') + 'Pfeiltasten und Eingabe, oder die Ziffer des Platzes (0 für Platz 10).';
    }
    erste.focus();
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
      e.removeAttribute('role');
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
    if (fokus) $('zl-pause').focus();
  }

  function antworte(wahl) {
    var q = v.offen;
    if (!q) return;
    var u = urteile(q, wahl);
    q.beantwortet = true;
    v.gestellt++;
    if (u.ok) v.richtig++;
    schliesse();
    $('zl-urteil').textContent = u.text;
    melde(false);
    // The last decision can come at the run's very end.
    if (zl.stand.zeit >= zl.stand.leiste.ende) zumEnde(); else zl.abspielen();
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
      waehleKarte(ev.key === '0' ? 9 : Number(ev.key) - 1);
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
      if (f.von < 0) { fertig(); antworte(ev.key === 'j'); }
    }
  }

  // ---------------------------------------------------------------------
  // The score.

  function melde(ende) {
    document.dispatchEvent(new CustomEvent('zl-vorhersage', {
      detail: { richtig: v.richtig, gestellt: v.gestellt, ende: ende },
    }));
  }

  // A question of the mode at t not yet answered.
  function offenBei(t) {
    return v.fragen.some(function (q) { return q.stop === t && !q.beantwortet; });
  }

  function zumEnde() {
    if (v.gemeldet) return;
    v.gemeldet = true;
    schliesse();
    $('zl-punkte').textContent = v.richtig + ' von ' + v.gestellt + ' richtig';
    $('zl-ergebnis').hidden = false;
    melde(true);
  }

  function nochmal() {
    zl.pause();
    v.alle.forEach(function (q) { q.beantwortet = false; });
    v.richtig = 0;
    v.gestellt = 0;
    v.gemeldet = false;
    $('zl-urteil').textContent = '';
    $('zl-ergebnis').hidden = true;
    zl.zeige(0);
    zl.adresse();
    $('zl-pause').focus();
    zl.abspielen();
  }

  function schalte() {
    v.an = $('zl-vorhersage').checked;
    v.jede = $('zl-fragen').value === 'jede';
    schliesse();
    waehle();
    if (!v.an) { $('zl-ergebnis').hidden = true; $('zl-urteil').textContent = ''; }
    zl.adresse();
  }

  zl.zusaetze.push({
    gerechnet: neu,
    zeige: function (t) {
      if (v.offen && t !== v.offen.stop) schliesse();
      if (v.an && t >= zl.stand.leiste.ende && zl.stand.leiste.ende > 0 && !offenBei(t)) zumEnde();
    },
    halt: function (von, bis) {
      if (!v.an) return null;
      for (var i = 0; i < v.fragen.length; i++) {
        var q = v.fragen[i];
        if (q.stop > bis) break;
        if (q.stop > von && !q.beantwortet) { v.angehaltenUm = performance.now(); return q.stop; }
      }
      return null;
    },
    angehalten: function (t) {
      for (var i = 0; i < v.fragen.length; i++)
        if (v.fragen[i].stop === t && !v.fragen[i].beantwortet) { frage(v.fragen[i]); return; }
    },
    adresse: function () { return (v.an ? '&vorhersage=1' : '') + (v.jede ? '&fragen=jede' : ''); },
    ausAdresse: function (p) {
      $('zl-vorhersage').checked = v.an = p.vorhersage === '1';
      v.jede = p.fragen === 'jede';
      $('zl-fragen').value = v.jede ? 'jede' : 'einige';
    },
  });

  document.addEventListener('keydown', taste, true);
  document.addEventListener('keyup', function (ev) {
    if (v.offen && (ev.key === ' ' || ev.key === 'Enter')) ev.stopPropagation();
  }, true);
  var verbinde = function () {
    $('zl-vorhersage').addEventListener('change', schalte);
    $('zl-fragen').addEventListener('change', schalte);
    $('zl-nochmal').addEventListener('click', nochmal);
    $('zl-neu').addEventListener('click', function () {
      var reihe = [];
      for (var i = 0; i < 10; i++) reihe.push(String(10 + Math.floor(Math.random() * 90)));
      zl.setzeReihe(reihe);
      $('zl-pause').focus();
      zl.abspielen();
    });
    $('gd-root').addEventListener('click', function (ev) {
      var e = ev.target.closest && ev.target.closest('.zl-karte');
      if (e) waehleKarte(Number(e.dataset.zlPlatz));
    });
  };
  Module.postRun = [verbinde].concat(Module.postRun || []);
  // For the tests: the questions and the score.
  zl.vorhersage = v;
})();
