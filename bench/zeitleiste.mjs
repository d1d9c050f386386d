// Figures of the Zeitleiste page in the system's headless Chromium, each
// beside its target: the timeline of a long run computed in the page, its
// trace table, a step until its picture is painted, and the size of the one
// file.
//
//   node bench/zeitleiste.mjs [build-web]     (bench/zeitleiste.sh builds first)
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join } from 'node:path';
import { launch, pageUrl } from '../tests/web/browser.mjs';

const dir = process.argv[2] || 'build-web';
const html = join(dir, 'zeitleiste.html');
const rows = [];
function row(figure, value, unit, target, met) {
  rows.push({ figure, value, unit, target, met });
  console.log(`${figure.padEnd(52)} ${String(value).padStart(9)} ${unit.padEnd(4)} target ${target.padEnd(10)} ${met ? 'met' : 'NOT met'}`);
}
const sorted = (a) => [...a].sort((x, y) => x - y);
const median = (a) => { const s = sorted(a); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };
const fix = (v, d = 2) => Number(v.toFixed(d));

console.log(`machine: ${readFileSync('/proc/loadavg', 'utf8').trim()} (load averages, runnable/all, last pid)`);

// --- Size -------------------------------------------------------------------
const bytes = readFileSync(html);
const gz = gzipSync(bytes, { level: 9 }).length;
row('size of the one HTML file', fix(bytes.length / 1000, 1), 'KB', '<= 200 KB', bytes.length <= 200000);
row('size of the one HTML file, gzip -9', fix(gz / 1000, 1), 'KB', '<= 80 KB', gz <= 80000);

const browser = await launch();
const context = await browser.newContext({ viewport: { width: 720, height: 720 }, deviceScaleFactor: 1 });
const page = await context.newPage();
await page.goto(pageUrl(html));
await page.waitForFunction(() => document.body.dataset.bereit === '1', null, { timeout: 10000 });

// --- A whole run's timeline, computed in the page and its picture made --------
// Bubble Sort on ten different numbers in descending order, and Tausch Sort
// on the same row, the longest run of the five procedures on any row.
const DESCENDING = ['91', '82', '73', '64', '55', '46', '37', '28', '19', '10'];
for (const [name, v] of [['Bubble Sort', 1], ['Tausch Sort', 0]]) {
  const samples = await page.evaluate(([v, reihe]) => {
    const s = zeitleiste.stand, out = [];
    s.verfahren = v;
    s.reihe = reihe;
    for (let i = 0; i < 21; i++) {
      const t0 = performance.now();
      zeitleiste.rechne(0);
      out.push(performance.now() - t0);
    }
    return [out, s.leiste.ende, s.leiste.moments.length];
  }, [v, DESCENDING]);
  const [ms, end, moments] = samples;
  console.log(`  ${name}, descending: a run of ${fix(end / 1000, 1)} s with ${moments} moments; samples (ms): ${ms.map((x) => fix(x, 1)).join(' ')}`);
  const m = median(ms);
  row(`timeline of ${name}, descending, in the page, median`, fix(m, 1), 'ms', '<= 100 ms', m <= 100);
  console.log(`  ${name}, descending: max ${fix(Math.max(...ms), 1)} ms (the first includes the page's warm-up)`);
}

// --- The trace table of the longest run, built in the page --------------------
// Tausch Sort on the same descending row, the table unfolded: the rows read
// from the program (JSON) and the table made (DOM), each time the run is
// computed; the run's own timeline, with the table's rows heard as it runs,
// is the figure above.
{
  const ms = await page.evaluate((reihe) => {
    const s = zeitleiste.stand, out = [];
    document.getElementById('zl-tabelle-auf').open = true;
    s.verfahren = 0;
    s.reihe = reihe;
    for (let i = 0; i < 21; i++) {
      zeitleiste.rechne(0);
      out.push(zeitleiste.tabelle.dauer());
    }
    document.getElementById('zl-tabelle-auf').open = false;
    return out;
  }, DESCENDING);
  console.log(`  trace table, Tausch Sort, descending: samples (ms): ${ms.map((x) => fix(x, 2)).join(' ')}`);
  const m = median(ms);
  row('trace table of Tausch Sort, descending, in the page, median', fix(m, 2), 'ms', '<= 20 ms', m <= 20);
}

// --- A step until painted ----------------------------------------------------
// Each step starts in a frame's animation callback; a message posted there
// is handled once that frame's style, layout and paint are done.
{
  const { forth, back, empty } = await page.evaluate(async () => {
    const s = zeitleiste.stand;
    s.verfahren = 4;
    s.reihe = ['91', '82', '73', '64', '55', '46', '37', '28', '19', '10'];
    zeitleiste.rechne(0);
    const once = (work) => new Promise((done) => requestAnimationFrame(() => {
      const t0 = performance.now();
      work();
      const ch = new MessageChannel();
      ch.port1.onmessage = () => done(performance.now() - t0);
      ch.port2.postMessage(0);
    }));
    const forth = [], back = [], empty = [];
    for (let i = 0; i < 60; i++) forth.push(await once(() => document.getElementById('zl-vor').click()));
    for (let i = 0; i < 60; i++) back.push(await once(() => document.getElementById('zl-zurueck').click()));
    for (let i = 0; i < 60; i++) empty.push(await once(() => {}));
    return { forth, back, empty };
  });
  const all = [...forth, ...back];
  console.log(`  steps: ${all.length}; forward median ${fix(median(forth))} ms, back median ${fix(median(back))} ms; a frame with no step: median ${fix(median(empty))} ms`);
  const slowest = all.map((ms, i) => [ms, i]).sort((a, b) => b[0] - a[0]).slice(0, 5);
  console.log(`  the slowest steps (ms, step number): ${slowest.map(([ms, i]) => `${fix(ms)} #${i}`).join(', ')}`);
  const m = median(all), p95 = sorted(all)[Math.ceil(0.95 * all.length) - 1];
  row('a step (forward or back) until painted, median', fix(m), 'ms', '<= 16 ms', m <= 16);
  row('a step (forward or back) until painted, p95', fix(p95), 'ms', '<= 16 ms', p95 <= 16);
}

await context.close();
await browser.close();
const met = rows.filter((r) => r.met).length;
console.log(`bench: ${met} of ${rows.length} targets met`);
