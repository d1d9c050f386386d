// The Zeitleiste's modules without a page, under node:test, in milliseconds:
// each loads on its own (none touches the page before it is started), the
// state is read only through the view its owner gives, and the pure parts
// (the row's field, the search by time, the shared words) hold their
// tables. The oracles are the messages the guide (docs/zeitleiste.md)
// quotes and a plain linear search. (The GIF's frame plan is the desktop
// export's, trace/GifTakt.h, tested in tests/test_gif.cpp.)
//
//   node --test tests/web/seite_module.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import * as zl from '../../src/zeitleiste/zeitleiste.js';
import * as gemeinsam from '../../src/zeitleiste/gemeinsam.js';
import { wortFuer } from '../../src/zeitleiste/zaehler.js';

const src = join(dirname(fileURLToPath(import.meta.url)), '../../src/zeitleiste');

test('every module of the page loads without a page and exports what seite.js starts', async () => {
  const files = readdirSync(src).filter((f) => f.endsWith('.js') && f !== 'seite.js');
  assert.ok(files.length >= 9, files.join(' '));
  const m = Object.fromEntries(await Promise.all(files.map(async (f) => [f, await import(pathToFileURL(join(src, f)))])));
  for (const f of ['zeitleiste.js', 'gif.js', 'vorhersage.js', 'vergleich.js', 'tabelle.js'])
    assert.equal(typeof m[f].start, 'function', `${f}: start`);
  for (const f of ['zaehler.js', 'vorhersage.js', 'vergleich.js', 'tabelle.js'])
    assert.equal(typeof m[f].zusatz, 'object', `${f}: zusatz`);
  for (const f of ['zeitleiste.js', 'vorhersage.js', 'scorm.js', 'vergleich.js'])
    assert.equal(typeof m[f].vorab, 'function', `${f}: vorab`);
});

test('the state is read through its view; no other module can write it', () => {
  assert.equal(zl.stand.verfahren, 0);
  assert.deepEqual(zl.stand.reihe, ['25', '10', '18', '30', '24', '12', '35', '33', '18', '20']);
  for (const k of ['verfahren', 'reihe', 'leiste', 'zeit', 'laenge', 'tempo', 'spielt'])
    assert.throws(() => { zl.stand[k] = 1; }, TypeError, k);
  assert.throws(() => { zl.stand.neu = 1; }, TypeError);
  assert.throws(() => { zl.zusaetze = []; }, TypeError);
});

// The row's field: what it takes, and the message for what it refuses.
const REIHEN = [
  ['25,10,18,30,24,12,35,33,18,20', ['25', '10', '18', '30', '24', '12', '35', '33', '18', '20']],
  [' 10 11\t12;13,,14  15 16 17 18 99 ', ['10', '11', '12', '13', '14', '15', '16', '17', '18', '99']],
  ['100,10,18,30,24,12,35,33,18,20', '„100“ ist keine ganze Zahl von 10 bis 99.'],
  ['25,10,18,30,24,12,35,33,18,09', '„09“ ist keine ganze Zahl von 10 bis 99.'],
  ['25,10,x', '„x“ ist keine ganze Zahl von 10 bis 99.'],
  ['1,5', '„1“ ist keine ganze Zahl von 10 bis 99.'],
  ['abcdefghijklmnopqrstuvwxyz', '„abcdefghijklmnopqrst…“ ist keine ganze Zahl von 10 bis 99.'],
  ['😀'.repeat(21), `„${'😀'.repeat(20)}…“ ist keine ganze Zahl von 10 bis 99.`],
  ['', 'Die Reihe hat 0 Zahlen, sie braucht genau zehn.'],
  ['42', 'Die Reihe hat 1 Zahl, sie braucht genau zehn.'],
  ['10,11,12,13,14,15,16,17,18', 'Die Reihe hat 9 Zahlen, sie braucht genau zehn.'],
  ['10,11,12,13,14,15,16,17,18,19,20', 'Die Reihe hat 11 Zahlen, sie braucht genau zehn.'],
];
test('the row field takes ten numbers from 10 to 99 and says what is wrong', () => {
  for (const [text, want] of REIHEN)
    assert.deepEqual(zl.liesReihe(text), Array.isArray(want) ? { reihe: want } : { fehler: want }, text);
});

test('the search by time finds the latest entry at or before t', () => {
  let s = 7;
  const r = () => { s = (s * 1103515245 + 12345) % 2147483648; return s / 2147483648; };
  for (let n = 0; n < 40; n++) {
    const a = [];
    for (let i = 0, t = 0; i < n; i++) a.push((t += Math.floor(r() * 3)));
    for (let t = -1; t <= (a.at(-1) ?? 0) + 1; t++) {
      let want = -1;
      a.forEach((x, i) => { if (x <= t) want = i; });
      assert.equal(zl.bisZu(a, t), want, `${a} at ${t}`);
      assert.equal(zl.bisZu(a.map((x) => [x]), t, 0), want, `${a} at ${t}, by key`);
    }
  }
});

test('names, seconds and a random row as every part of the page says them', () => {
  assert.deepEqual([0, 1, 2, 3, 4].map(gemeinsam.dateiName),
                   ['tausch-sort', 'bubble-sort', 'auswaehlen-sort', 'einfuegen-sort', 'quick-sort']);
  assert.deepEqual([0, 1, 2, 3, 4].map(wortFuer),
                   ['Vertauschungen', 'Vertauschungen', 'Vertauschungen', 'Verschiebungen', 'Vertauschungen']);
  for (const [ms, text] of [[0, '0,0 s'], [49, '0,0 s'], [51, '0,1 s'], [1234.5, '1,2 s'], [81249, '81,2 s']]) {
    assert.equal(gemeinsam.sekunden(ms), text);
    assert.equal(gemeinsam.zehntel(ms), text.slice(0, -2));
  }
  assert.deepEqual(gemeinsam.zufallsReihe(() => 0), Array(10).fill('10'));
  assert.deepEqual(gemeinsam.zufallsReihe(() => 0.99999), Array(10).fill('99'));
  let s = 1;
  const reihe = gemeinsam.zufallsReihe(() => { s = (s * 16807) % 2147483647; return s / 2147483647; });
  assert.deepEqual(zl.liesReihe(reihe.join(',')), { reihe }, 'a random row is one the field takes');
});
