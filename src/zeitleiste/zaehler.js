// The counters of the Zeitleiste: "Vergleiche: N · Vertauschungen: M" up
// to the moment shown, counted from the procedures' own reports of the run
// (a comparison, an exchange of two slots), so stepping back counts back.
// They stand under the picture, in the address and in the slider's text.
(function () {
  'use strict';
  var zl = window.zeitleiste;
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

  zl.zusaetze.push({
    gerechnet: function () {
      vergleiche = [];
      vertauschungen = [];
      zl.stand.leiste.meldungen.forEach(function (m) {
        if (m[1] === 'compare') vergleiche.push(m[0]);
        else if (m[1] === 'swap') vertauschungen.push(m[0]);
      });
    },
    zeige: function (t) {
      jetzt = { vergleiche: bis(vergleiche, t), vertauschungen: bis(vertauschungen, t) };
      var text = 'Vergleiche: ' + jetzt.vergleiche + ' · Vertauschungen: ' + jetzt.vertauschungen;
      var zeile = document.getElementById('zl-zaehler');
      if (zeile.textContent !== text) zeile.textContent = text;
      // The slider's text is written afresh by each showing: the counts follow it.
      var regler = document.getElementById('zl-zeit');
      var wert = regler.getAttribute('aria-valuetext') || '';
      regler.setAttribute('aria-valuetext', wert + ', Vergleiche: ' + jetzt.vergleiche +
                          ', Vertauschungen: ' + jetzt.vertauschungen);
    },
    adresse: function () {
      var t = zl.stand.zeit;
      return '&vergleiche=' + bis(vergleiche, t) + '&vertauschungen=' + bis(vertauschungen, t);
    },
  });
  zl.zaehler = function () { return jetzt; };
})();
