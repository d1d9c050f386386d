// The Vorhersage's questions, verdicts, score and what a learning platform
// is told, as plain functions (src/zeitleiste/fragen.js) under node:test,
// fed with the node trace driver's timelines (--reports).
// The oracle is the test's own: each round's decision worked out from the
// row and the slot table (the swaps of the timeline) by the rules of the
// procedures, and the moment its round first shows anything.
//
//   node --test tests/web/fragen_plan.mjs            (GD_WEB_DIR=build-web)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '../..');
const web = process.env.GD_WEB_DIR || join(root, 'build-web');
const traceJs = join(web, 'grafische_darstellung_trace.js');
// The page's own module.
import * as F from '../../src/zeitleiste/fragen.js';

const START = ['25', '10', '18', '30', '24', '12', '35', '33', '18', '20'];
const num = (a, b) => Number(a) - Number(b);
function zufall(seed) {
  let s = seed >>> 0;
  return () => { s = (s * 1664525 + 1013904223) >>> 0; return s / 2 ** 32; };
}
const random = (seed) => { const r = zufall(seed); return START.map(() => String(10 + Math.floor(r() * 90))); };
const ROWS = {
  start: START,
  sortiert: START.slice().sort(num),
  absteigend: START.slice().sort(num).reverse(),
  gleich: START.map(() => '25'),
  zufall1: random(1), zufall2: random(2), zufall3: random(3),
};
const NAMES = ['Tausch Sort', 'Bubble Sort', 'Auswählen Sort', 'Einfügen Sort', 'Quick Sort'];

const cache = new Map();
function timeline(item, row) {
  const key = `${item}:${row}`;
  if (!cache.has(key)) {
    const r = spawnSync(process.execPath, [traceJs, '--reports', '--row', row.join(','), '--at', `0:select=${item}`,
                                           '--at', '0:start'], { maxBuffer: 1 << 26 });
    assert.equal(r.status, 0, `trace driver: ${r.stderr}`);
    cache.set(key, r.stdout.toString().trim().split('\n').map((l) => JSON.parse(l)));
  }
  return cache.get(key);
}

// The captions by slot just before time t (swaps before t done).
function captionsBefore(events, row, t) {
  const p = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9];
  for (const e of events) if (e.swap && e.t < t) [p[e.swap[0]], p[e.swap[1]]] = [p[e.swap[1]], p[e.swap[0]]];
  return p.map((k) => row[k]);
}
const isReport = (e) => e.compare || e.exchange || e.carry || e.swap || e.range;

// The oracle: every round of a run that holds a decision, with the moment
// its first report comes, its pass, the right answer and how many answers
// the question allows.
function rounds(item, row) {
  const ev = timeline(item, row);
  const out = [];
  if (item <= 1) {
    let pass = -1;
    ev.forEach((e, i) => {
      if (e.pass !== undefined) pass++;
      if (!e.compare) return;
      // Exchanged: the slot table changes before the next comparison or pass.
      let swapped = false;
      for (const f of ev.slice(i + 1)) {
        if (f.compare || f.pass !== undefined) break;
        if (f.swap && f.swap[0] !== f.swap[1]) swapped = true;
      }
      const c = captionsBefore(ev, row, e.t + 1);
      const [a, b] = e.compare;
      assert.equal(swapped, Number(c[a]) > Number(c[b]), 'a pair is exchanged when the left one is greater');
      out.push({ kind: 'tausch', first: e.t, pass, answer: swapped, a, b, choices: 2 });
    });
    return out;
  }
  const passes = [];
  ev.forEach((e, i) => { if (e.pass !== undefined) passes.push(i); });
  if (item === 2 || item === 3) {
    passes.forEach((start, n) => {
      const end = n + 1 < passes.length ? passes[n + 1] : ev.length;
      const inPass = ev.slice(start + 1, end).filter(isReport);
      const c = captionsBefore(ev, row, ev[start].t + 1);
      const i = ev[start].pass;
      if (item === 2) {
        let m = i;  // the rightmost of the smallest from slot i on
        for (let j = i; j < 10; j++) if (Number(c[j]) <= Number(c[m])) m = j;
        out.push({ kind: 'kleinste', first: inPass[0].t, pass: n, answer: [m], from: i, choices: 10 - i });
      } else {
        let k = i;
        while (k > 0 && Number(c[k - 1]) > Number(c[i])) k--;
        out.push({ kind: 'einfuegen', first: inPass[0].t, pass: n, answer: [k], of: i, choices: i + 1 });
      }
    });
    return out;
  }
  // Quick Sort: each range asks for its pivot; each round of its partition
  // for the two slots where both scans stop.
  let pass = -1, call = null;
  ev.forEach((e, idx) => {
    if (e.range) {
      pass++;
      const [lo, hi] = e.range;
      call = { lo, hi, m: Math.floor((lo + hi) / 2), i: lo, j: hi };
      out.push({ kind: 'pivot', first: e.t, pass, answer: [call.m], lo, hi, choices: hi - lo + 1 });
    }
    if (e.pass === undefined) return;
    if (e.pass > 0) pass++;
    const c = captionsBefore(ev, row, e.t + 1);
    const p = Number(c[call.m]);
    while (Number(c[call.i]) < p) call.i++;
    while (Number(c[call.j]) > p) call.j--;
    const next = ev.slice(idx + 1).find(isReport);
    if (call.i <= call.j) {
      const n = call.hi - call.lo + 1;
      out.push({ kind: 'quick', first: next.t, pass, answer: [call.i, call.j], lo: call.lo, hi: call.hi,
                 choices: (n * (n + 1)) / 2 });
      call.i++;
      call.j--;
    }
  });
  return out;
}

const wordFor = (x, y) => (x === y ? 'gleich' : Number(x) < Number(y) ? 'kleiner als' : 'größer als');
const B = (ev, row, q) => { const c = captionsBefore(ev, row, q.stop + 1); return (k) => c[k]; };
// A wrong answer of the question's kind, the right one of the oracle.
function wrong(r) {
  if (r.kind === 'tausch') return !r.answer;
  if (r.kind === 'quick') return [r.lo, r.lo].join() === r.answer.slice().sort(num).join() ? [r.hi, r.hi] : [r.lo, r.lo];
  const [lo, hi] = r.kind === 'kleinste' ? [r.from, 9] : r.kind === 'einfuegen' ? [0, r.of] : [r.lo, r.hi];
  for (let k = lo; k <= hi; k++) if (k !== r.answer[0]) return [k];
  return null;
}

for (const [rowName, row] of Object.entries(ROWS)) {
  for (let item = 0; item < 5; item++) {
    test(`${NAMES[item]}, ${rowName}: every question before its round, with the oracle's answer`, () => {
      const ev = timeline(item, row);
      const plan = F.plane(ev, item);
      // Asked: every round with more than one answer that does not begin at 0.
      const expected = rounds(item, row).filter((r) => r.choices > 1 && r.first > 0);
      assert.deepEqual(plan.map((q) => [q.art, q.stop]), expected.map((r) => [r.kind, r.first - 1]),
                       'one question per round, at the last moment before its first report');
      plan.forEach((q, n) => {
        const r = expected[n];
        const shown = ev.filter((e) => e.t <= q.stop && isReport(e) && e.t >= r.first);
        assert.equal(shown.length, 0, `${q.art} at ${q.stop}: no report of its round shown`);
        const caps = B(ev, row, q);
        const right = F.urteile(q, r.kind === 'tausch' ? r.answer : r.answer, caps);
        assert.equal(right.ok, true, `${q.art} at ${q.stop}: the oracle's answer ${JSON.stringify(r.answer)} is right`);
        assert.match(right.text, /^Richtig: /);
        const w = wrong(r);
        const bad = F.urteile(q, w, caps);
        assert.equal(bad.ok, false, `${q.art} at ${q.stop}: ${JSON.stringify(w)} is wrong`);
        assert.match(bad.text, /^Falsch: /);
        // Every comparison said in a verdict is the comparison of its numbers.
        for (const s of [right.text, bad.text]) {
          for (const m of s.matchAll(/(\d\d) ist (kleiner als|größer als|gleich) (\d\d)/g))
            assert.equal(m[2], wordFor(m[1], m[3]), `${s}`);
        }
        // The question names the cards of its round.
        const f = F.stelle(q, caps);
        if (q.art === 'tausch') assert.equal(f.text, `Werden ${caps(r.a)} und ${caps(r.b)} getauscht?`);
        if (q.art === 'einfuegen') assert.equal(f.text, `Auf welchen Platz kommt ${caps(r.of)}?`);
      });
    });
    test(`${NAMES[item]}, ${rowName}: "einige" asks in every pass with a decision, "jede" at every one`, () => {
      const ev = timeline(item, row);
      const alle = F.plane(ev, item);
      const einige = F.waehle(alle, false);
      assert.deepEqual(F.waehle(alle, true), alle);
      const passes = new Set(rounds(item, row).filter((r) => r.choices > 1 && r.first > 0).map((r) => r.pass));
      for (const p of passes) assert.ok(einige.some((q) => q.pass === p), `pass ${p} has a question at "einige"`);
      assert.ok(einige.every((q) => alle.includes(q)));
    });
  }
}

// The verdicts word for word, equal captions included.
const VERDICTS = [
  // procedure, row, index of the question at "jede", answer, sentence
  [0, 'start', 0, true, 'Richtig: 25 ist größer als 10, also wird getauscht.'],
  [0, 'start', 0, false, 'Falsch: 25 ist größer als 10, also wird getauscht.'],
  [1, 'sortiert', 0, false, 'Richtig: 33 ist kleiner als 35, also wird nicht getauscht.'],
  [0, 'gleich', 3, true, 'Falsch: 25 ist gleich 25, nicht größer, also wird nicht getauscht.'],
  [2, 'start', 0, [1], 'Richtig: 10 auf Platz 2 ist die kleinste ab Platz 1.'],
  [2, 'start', 0, [2], 'Falsch: 18 ist größer als 10; die kleinste ab Platz 1 ist 10 auf Platz 2.'],
  [2, 'start', 2, [2], 'Falsch: 18 auf Platz 3 ist auch die kleinste, aber bei gleichen Zahlen nimmt Auswählen Sort die rechte, auf Platz 9.'],
  [2, 'start', 2, [8], 'Richtig: 18 auf Platz 9 ist die kleinste ab Platz 3. Bei gleichen Zahlen nimmt Auswählen Sort die rechte.'],
  [3, 'start', 0, [0], 'Richtig: 10 kommt auf Platz 1: alle Karten davor sind größer.'],
  [3, 'start', 1, [1], 'Richtig: 18 kommt auf Platz 2: 25 auf Platz 2 ist größer, 10 auf Platz 1 ist nicht größer.'],
  [3, 'start', 2, [0], 'Falsch: 30 bleibt auf Platz 4: 25 davor ist nicht größer.'],
  [3, 'start', 3, [2], 'Richtig: 24 kommt auf Platz 3: die Karten auf den Plätzen 3 bis 4 sind größer, 18 auf Platz 2 ist nicht größer.'],
  [3, 'gleich', 0, [1], 'Richtig: 25 bleibt auf Platz 2: 25 davor ist gleich, nicht größer.'],
  [4, 'start', 0, [0, 8], 'Falsch: 25 auf Platz 1 und 20 auf Platz 10 tauschen: von links hält die Suche bei 25, nicht kleiner als der Pivot 24, von rechts bei 20, nicht größer.'],
  [4, 'start', 1, [3, 8], 'Richtig: 30 auf Platz 4 und 18 auf Platz 9 tauschen: von links hält die Suche bei 30, nicht kleiner als der Pivot 24, von rechts bei 18, nicht größer.'],
  [4, 'start', 3, [2], 'Richtig: Der Pivot liegt auf Platz 3, in der Mitte des Bereichs von Platz 1 bis 5.'],
  [4, 'start', 6, [0], 'Falsch: Der Pivot liegt auf Platz 2, in der Mitte des Bereichs von Platz 1 bis 3.'],
  [4, 'start', 8, [1], 'Richtig: Der Pivot liegt auf Platz 2: Der Bereich von Platz 2 bis 3 hat zwei mittlere Plätze, und Quick Sort nimmt den linken.'],
];
test('the verdicts, word for word', () => {
  for (const [item, rowName, n, answer, sentence] of VERDICTS) {
    const ev = timeline(item, ROWS[rowName]);
    const q = F.plane(ev, item)[n];
    assert.equal(F.urteile(q, answer, B(ev, ROWS[rowName], q)).text, sentence, `${NAMES[item]} ${rowName} #${n}`);
  }
});

test('the first questions of the start row come at their moments', () => {
  const stops = (item) => F.plane(timeline(item, START), item).map((q) => q.stop);
  // Auswählen Sort: before X begins the first pass's scan (2003 ms).
  assert.equal(stops(2)[0], 2002);
  // Quick Sort: the next exchange before the second round's scans (8922 ms).
  assert.equal(F.plane(timeline(4, START), 4).filter((q) => q.art === 'quick')[1].stop, 8921);
  // Einfügen Sort: no question for the first card, which has one place only.
  assert.equal(F.plane(timeline(3, START), 3)[0].von, 1);
});

// Score: every question of the run counts; skipped ones are said.
const SCORES = [
  // right, wrong, skipped, not reached, text, passed, percent
  [7, 1, 2, 0, '7 von 10 richtig, 2 übersprungen', true, 70],
  [1, 0, 9, 0, '1 von 10 richtig, 9 übersprungen', false, 10],
  [1, 0, 0, 9, '1 von 10 richtig, 9 übersprungen', false, 10],
  [5, 5, 0, 0, '5 von 10 richtig', true, 50],
  [4, 6, 0, 0, '4 von 10 richtig', false, 40],
  [1, 2, 0, 0, '1 von 3 richtig', false, 33],
  [2, 1, 0, 0, '2 von 3 richtig', true, 67],
  [0, 0, 90, 0, '0 von 90 richtig, 90 übersprungen', false, 0],
  [0, 0, 0, 0, 'Dieser Lauf stellt keine Frage.', false, 0],
];
test('the score counts every question of the run', () => {
  for (const [r, f, s, n, text, passed, percent] of SCORES) {
    const qs = [...Array(r).fill({ richtig: true }), ...Array(f).fill({ richtig: false }),
                ...Array(s).fill({ uebersprungen: true }), ...Array(n).fill({})];
    const w = F.wertung(qs);
    assert.equal(F.ergebnisText(w), text);
    assert.equal(w.bestanden, passed, text);
    assert.equal(w.prozent, percent, text);
  }
});

// What a platform is to store after a run, given what it held.
const PLATFORM = [
  // held status, held raw, right of 10, stored status, stored raw
  ['not attempted', '', 10, 'passed', 100],
  ['incomplete', '', 4, 'failed', 40],
  ['incomplete', '', 5, 'passed', 50],
  ['passed', '100', 1, 'passed', 100],
  ['failed', '40', 3, 'failed', 40],
  ['failed', '40', 6, 'passed', 60],
  ['completed', '', 2, 'completed', 20],
  ['completed', '30', 8, 'passed', 80],
  ['browsed', 'x', 0, 'failed', 0],
];
test('a pass or a completion stays, the best score stays', () => {
  for (const [status, raw, right, want, wantRaw] of PLATFORM) {
    const qs = [...Array(right).fill({ richtig: true }), ...Array(10 - right).fill({ richtig: false })];
    assert.deepEqual(F.scormBericht({ status, raw }, F.wertung(qs)), { status: want, raw: wantRaw },
                     `${status} ${raw} then ${right} of 10`);
  }
});

test('session time as SCORM 1.2 writes it', () => {
  for (const [ms, text] of [[0, '00:00:00.00'], [5123, '00:00:05.12'], [61000, '00:01:01.00'],
                            [3723450, '01:02:03.45'], [36000000, '10:00:00.00']]) {
    assert.equal(F.sitzungszeit(ms), text);
    assert.match(text, /^\d{2,4}:\d{2}:\d{2}(\.\d{1,2})?$/);
  }
});
