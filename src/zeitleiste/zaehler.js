// The counters of the Zeitleiste: "Vergleiche: N · Vertauschungen: M"
// ("Verschiebungen" in Einfügen Sort) up
// to the moment shown, counted from the procedures' own reports of the run
// (a comparison, an exchange of two slots), so stepping back counts back.
// They stand under the picture, in the address and in the slider's text.
import * as zl from './zeitleiste.js';

var vergleiche = [], vertauschungen = [];  // the times of the reports
var jetzt = { vergleiche: 0, vertauschungen: 0 };

// How many of the sorted times are at or before t.
function bis(zeiten, t) {
  var lo = 0, hi = zeiten.length;
  while (lo < hi) {
    var m = (lo + hi) >> 1;
    if (zeiten[m] <= t) lo = m + 1; else hi = m;
  }
  return lo;
}

// Einfügen Sort moves a card place by place: its exchanges of two slots
// are shifts.
export function wortFuer(v) { return v === 3 ? 'Verschiebungen' : 'Vertauschungen'; }
// What is counted, and why a count may differ from a textbook's.
var HINWEISE = [
  'Gezählt wird jeder Vergleich zweier Nachbarn und jede Vertauschung. Tausch Sort vergleicht in jedem Durchgang alle ' +
    'neun Nachbarpaare, auch am schon sortierten Ende: darum mehr Vergleiche als im Lehrbuch.',
  'Gezählt wird jeder Vergleich zweier Nachbarn und jede Vertauschung.',
  'Gezählt wird jeder Vergleich und jede Vertauschung. Zu Beginn jedes Durchgangs vergleicht Auswählen Sort die erste ' +
    'Karte auch mit sich selbst: darum 9 Vergleiche mehr als die 45 im Lehrbuch.',
  'Gezählt wird jeder Vergleich und jede Verschiebung einer Karte um einen Platz nach links.',
  'Gezählt wird jeder Vergleich mit dem Pivot, auch der des Pivots mit sich selbst, und jede Vertauschung zweier Karten.',
];

export const zusatz = {
  gerechnet: function () {
    vergleiche = [];
    vertauschungen = [];
    zl.stand.leiste.meldungen.forEach(function (m) {
        if (m.compare) vergleiche.push(m.t);
        else if (m.swap) vertauschungen.push(m.t);
    });
  },
  zeige: function (t) {
    jetzt = { vergleiche: bis(vergleiche, t), vertauschungen: bis(vertauschungen, t) };
    var wort = wortFuer(zl.stand.verfahren);
    var text = 'Vergleiche: ' + jetzt.vergleiche + ' · ' + wort + ': ' + jetzt.vertauschungen;
    var hinweis = document.getElementById('zl-zaehler-hinweis');
    if (hinweis && hinweis.textContent !== HINWEISE[zl.stand.verfahren]) hinweis.textContent = HINWEISE[zl.stand.verfahren];
    var zeile = document.getElementById('zl-zaehler');
    if (zeile.textContent !== text) zeile.textContent = text;
    // The slider's text is written afresh by each showing: the counts follow it.
    var regler = document.getElementById('zl-zeit');
    var wert = regler.getAttribute('aria-valuetext') || '';
    regler.setAttribute('aria-valuetext', wert + ', Vergleiche: ' + jetzt.vergleiche +
                        ', ' + wort + ': ' + jetzt.vertauschungen);
  },
  adresse: function () {
    var t = zl.stand.zeit;
    return '&vergleiche=' + bis(vergleiche, t) + '&vertauschungen=' + bis(vertauschungen, t);
  },
};
// The counts of the moment shown.
export function zaehler() { return jetzt; }
