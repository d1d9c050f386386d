// The questions of the Vorhersage, their verdicts, the score and what a
// learning platform is told, as plain functions of what the procedures
// reported of themselves during a run. No page, no clock: the page
// (vorhersage.js, scorm.js) and the tests under node use the same code.
//
// A report is an object as the trace driver prints it with --reports:
//   {t, pass: n}, {t, compare: [a, b], outcome: '<' | '=' | '>'},
//   {t, exchange: [a, b]}, {t, carry: [from, to]}, {t, swap: [a, b]},
//   {t, range: [lo, hi], pivot: m}
// (t in ms of the run, slots 0 to 9). Items: 0 Tausch, 1 Bubble,
// 2 Auswählen, 3 Einfügen, 4 Quick Sort.
var EINIGE_ABSTAND = 6000;  // "einige": after the first of a pass, at most one question per this many ms

function art(r) {
  return r.pass !== undefined ? 'pass' : r.compare ? 'compare' : r.exchange ? 'exchange' : r.carry ? 'carry'
       : r.swap ? 'swap' : r.range ? 'range' : null;
}

// How many answers a question allows; one with a single answer is no question.
function moeglich(q) {
  switch (q.art) {
    case 'tausch': return 2;
    case 'kleinste': return 10 - q.nach;
    case 'einfuegen': return q.von + 1;
    case 'pivot': return q.hi - q.lo + 1;
    default: { var n = q.hi - q.lo + 1; return (n * (n + 1)) / 2; }  // two slots, a slot with itself allowed
  }
}

// Every question of a run of procedure item, in time order. Each stops the
// replay at the last moment before the first report of the round it asks
// about (its first comparison, the range's pointers), so nothing of the
// decision is shown yet. pass numbers the rounds in which "einige" asks
// at least once: a pass, or in Quick Sort a range or a further round of
// its partition.
function plane(berichte, item) {
  var rs = berichte.filter(function (r) { return art(r) !== null; });
  var out = [], pass = -1;
  // The first report of one of the kinds arten after index i, before one of the kinds in bis.
  function danach(i, arten, bis) {
    for (var j = i + 1; j < rs.length; j++) {
      var a = art(rs[j]);
      if (arten.indexOf(a) >= 0) return rs[j];
      if (bis.indexOf(a) >= 0) return null;
    }
    return null;
  }
  var bereich = null;
  rs.forEach(function (r, i) {
    var a = art(r);
    if (a === 'range') { pass++; bereich = { lo: r.range[0], hi: r.range[1], pivot: r.pivot }; }
    if (a === 'pass' && (item !== 4 || r.pass > 0)) pass++;
    if ((item === 0 || item === 1) && a === 'compare') {
      out.push({ art: 'tausch', stop: r.t - 1, pass: pass, a: r.compare[0], b: r.compare[1],
                 ausgang: r.outcome === '>' ? 1 : r.outcome === '=' ? 0 : -1,
                 ja: danach(i, ['exchange'], ['compare', 'pass']) !== null });
    } else if ((item === 2 || item === 3) && a === 'pass') {
      var erste = danach(i, ['compare', 'carry', 'swap'], ['pass']);
      var ziel = danach(i, ['carry'], ['pass']);
      if (!erste || !ziel) return;
      out.push(item === 2 ? { art: 'kleinste', stop: erste.t - 1, pass: pass, von: ziel.carry[0], nach: ziel.carry[1] }
                          : { art: 'einfuegen', stop: erste.t - 1, pass: pass, von: ziel.carry[0], nach: ziel.carry[1] });
    } else if (item === 4 && a === 'range') {
      out.push({ art: 'pivot', stop: r.t - 1, pass: pass, lo: r.range[0], hi: r.range[1], pivot: r.pivot });
    } else if (item === 4 && a === 'pass' && bereich) {
      var tausch = danach(i, ['exchange'], ['pass', 'range']);
      var zuerst = danach(i, ['compare', 'exchange'], ['pass', 'range']);
      if (tausch) {
        out.push({ art: 'quick', stop: zuerst.t - 1, pass: pass, a: tausch.exchange[0], b: tausch.exchange[1],
                   lo: bereich.lo, hi: bereich.hi, pivot: bereich.pivot });
      }
    }
  });
  // A question at the very start would stop nothing: its answer shows
  // from the first picture on. One question per moment.
  var gesehen = {};
  return out.filter(function (q) {
    if (q.stop <= 0 || gesehen[q.stop] || moeglich(q) < 2) return false;
    gesehen[q.stop] = true;
    return true;
  }).sort(function (x, y) { return x.stop - y.stop; });
}

// The questions asked at a setting: every one ("jede"), or ("einige") the
// first of each pass and after it at most one per EINIGE_ABSTAND.
function waehle(alle, jede) {
  if (jede) return alle.slice();
  var letzte = null;
  return alle.filter(function (q) {
    if (letzte && q.pass === letzte.pass && q.stop - letzte.stop < EINIGE_ABSTAND) return false;
    letzte = q;
    return true;
  });
}

// Which card of the row (0 to 9) stands in each slot at time t.
function plaetze(berichte, t) {
  var p = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9];
  berichte.forEach(function (r) {
    if (r.swap && r.t <= t) { var x = p[r.swap[0]]; p[r.swap[0]] = p[r.swap[1]]; p[r.swap[1]] = x; }
  });
  return p;
}

// The caption in each slot at time t, as a function of the slot.
function beschriftungen(berichte, reihe, t) {
  var p = plaetze(berichte, t);
  return function (slot) { return reihe[p[slot]]; };
}

// The question's text, the slots that may be picked (von -1: Ja / Nein)
// and how many. B gives the caption in a slot at the stop.
function stelle(q, B) {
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

// Right or not, and the sentence why. wahl: true/false for Ja/Nein, else
// the slots picked.
function urteile(q, wahl, B) {
  var text, ok;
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
    if (z === i) text = X + ' bleibt auf Platz ' + (i + 1) + ': ' + B(i - 1) + ' davor ist ' +
                        (B(i - 1) === X ? 'gleich, nicht größer.' : 'nicht größer.');
    else if (z === 0) text = X + ' kommt auf Platz 1: alle Karten davor sind größer.';
    else text = X + ' kommt auf Platz ' + (z + 1) + ': ' +
                (z + 1 === i ? B(z) + ' auf Platz ' + i + ' ist größer, '
                             : 'die Karten auf den Plätzen ' + (z + 1) + ' bis ' + i + ' sind größer, ') +
                B(z - 1) + ' auf Platz ' + z + ' ist ' + (B(z - 1) === X ? 'gleich, nicht größer.' : 'nicht größer.');
  } else if (q.art === 'pivot') {
    ok = wahl[0] === q.pivot;
    text = 'Der Pivot liegt auf Platz ' + (q.pivot + 1) + ((q.lo + q.hi) % 2
      ? ': Der Bereich von Platz ' + (q.lo + 1) + ' bis ' + (q.hi + 1) + ' hat zwei mittlere Plätze, ' +
        'und Quick Sort nimmt den linken.'
      : ', in der Mitte des Bereichs von Platz ' + (q.lo + 1) + ' bis ' + (q.hi + 1) + '.');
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
  return { ok: ok, text: (ok ? 'Richtig: ' : 'Falsch: ') + text };
}

// The score of the questions asked, each with richtig true/false once
// answered and uebersprungen once passed unanswered; every question of the
// run counts, answered or not.
function wertung(fragen) {
  var w = { richtig: 0, beantwortet: 0, uebersprungen: 0, gesamt: fragen.length };
  fragen.forEach(function (q) {
    if (q.richtig !== undefined) { w.beantwortet++; if (q.richtig) w.richtig++; }
    else if (q.uebersprungen) w.uebersprungen++;
  });
  // Exactly half passes; no rounding can move the boundary.
  w.bestanden = w.gesamt > 0 && 2 * w.richtig >= w.gesamt;
  w.prozent = w.gesamt > 0 ? Math.round((100 * w.richtig) / w.gesamt) : 0;
  return w;
}

// The result line at the end of the run.
function ergebnisText(w) {
  if (w.gesamt === 0) return 'Dieser Lauf stellt keine Frage.';
  var offen = w.gesamt - w.beantwortet - w.uebersprungen;
  return w.richtig + ' von ' + w.gesamt + ' richtig' +
         (w.uebersprungen + offen > 0 ? ', ' + (w.uebersprungen + offen) + ' übersprungen' : '');
}

// What a SCORM 1.2 platform is to store after a finished Vorhersage,
// given what it holds (status, raw: as LMSGetValue gave them) and the new
// score: a pass or a completion stays, the best raw score stays.
function scormBericht(vorher, w) {
  var alt = Number(vorher.raw);
  var hatAlt = vorher.raw !== '' && vorher.raw !== undefined && vorher.raw !== null && isFinite(alt);
  var status = w.bestanden ? 'passed' : 'failed';
  if (vorher.status === 'passed') status = 'passed';
  else if (vorher.status === 'completed' && status === 'failed') status = 'completed';
  return { status: status, raw: hatAlt ? Math.max(alt, w.prozent) : w.prozent };
}

// cmi.core.session_time as SCORM 1.2 writes it: HHHH:MM:SS.SS.
function sitzungszeit(ms) {
  var s = Math.max(0, Math.round(ms / 10)) / 100;
  var h = Math.floor(s / 3600), m = Math.floor((s % 3600) / 60), rest = s - 3600 * h - 60 * m;
  var zwei = function (n) { return (n < 10 ? '0' : '') + n; };
  return zwei(Math.min(h, 9999)) + ':' + zwei(m) + ':' + (rest < 10 ? '0' : '') + rest.toFixed(2);
}

export { plane, waehle, moeglich, plaetze, beschriftungen, stelle, urteile, wertung, ergebnisText, scormBericht,
         sitzungszeit, EINIGE_ABSTAND };
