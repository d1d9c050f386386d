// What several parts of the page say or do alike: the procedures' names, a
// time in seconds, a random row, a file to download. No state, and nothing
// done on loading: the tests under node use it too.

// By item: 0 Tausch, 1 Bubble, 2 Auswählen, 3 Einfügen, 4 Quick Sort.
export const NAMEN = ['Tausch Sort', 'Bubble Sort', 'Auswählen Sort', 'Einfügen Sort', 'Quick Sort'];

// The procedure's name as a file name says it: "auswaehlen-sort".
export function dateiName(v) {
  return NAMEN[v].toLowerCase().replace(/ /g, '-').replace('ä', 'ae').replace('ü', 'ue');
}

// 1234.5 ms as "1,2".
export function zehntel(ms) { return (ms / 1000).toFixed(1).replace('.', ','); }
// 1234.5 ms as "1,2 s".
export function sekunden(ms) { return zehntel(ms) + ' s'; }

// Ten numbers from 10 to 99, each drawn by zufall (0 <= x < 1).
export function zufallsReihe(zufall = Math.random) {
  var reihe = [];
  for (var i = 0; i < 10; i++) reihe.push(String(10 + Math.floor(zufall() * 90)));
  return reihe;
}

// Gives the browser blob to save under name, as a link with download does.
export function herunterladen(blob, name) {
  var url = URL.createObjectURL(blob);
  var link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
}
