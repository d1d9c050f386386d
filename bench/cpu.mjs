// What the program page costs while a run plays, in each engine (Chromium,
// Firefox, WebKit), against the floor of painting the same pictures in that
// engine: a reference page of the bench's own that applies the trace
// driver's timeline of the run to plain elements of the same sizes and
// colours, with one timer per change. All six browsers (program and floor in
// each engine) play the same Einfügen Sort run side by side; the CPU is that
// of each browser's whole process tree (WebKit's X server included, which
// paints its window), from /proc, over the run.
//
//   node bench/cpu.mjs [build-web] [rounds]     (bench/cpu.sh builds first)
import { readFileSync, readdirSync, rmSync, writeFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pageUrl } from '../tests/web/browser.mjs';
import { timeline } from '../tests/web/lauf.mjs';
import { ENGINES, startEngine } from '../tests/web/motoren.mjs';

const dir = process.argv[2] || 'build-web';
const rounds = Number(process.argv[3] || 3);
const traceJs = join(dir, 'grafische_darstellung_trace.js');
const program = pageUrl(join(dir, 'grafische_darstellung.html'));
const ITEM = 3;
const events = timeline(traceJs, '--at', `0:select=${ITEM}`, '--at', '0:start');
const end = events.find((e) => e.run === 'end').t;
const median = (a) => { const s = [...a].sort((x, y) => x - y); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };

// The floor: the window's twelve panels as plain elements, each change of
// the timeline applied at its time, one timer per moment.
const LEFTS = [28, 86, 145, 203, 262, 320, 379, 437, 496, 554];
const COLOURS = { clBtnFace: '#F0F0F0', clLime: '#00FF00', clAqua: '#00FFFF', clRed: '#FF0000' };
const changes = [];
for (const e of events) {
  if (!e.set || !/^Panel(0[1-9]|1[0-3])$/.test(e.set)) continue;
  const last = changes.at(-1);
  const c = [e.set, e.prop, e.prop === 'Color' ? COLOURS[e.value] || '#F0F0F0' : e.value];
  if (last && last[0] === e.t) last[1].push(c); else changes.push([e.t, [c]]);
}
const tmp = mkdtempSync(join(tmpdir(), 'gd-boden-'));
const floor = join(tmp, 'boden.html');
writeFileSync(floor, `<!doctype html><meta charset="utf-8"><title>Boden</title>
<style>body{margin:0;font:10px "DejaVu Sans",sans-serif}#w{position:relative;width:632px;height:402px;background:#F0F0F0}
#w div{position:absolute;box-sizing:border-box;border:1px solid;border-color:#FFF #A0A0A0 #A0A0A0 #FFF;background:#F0F0F0;
display:flex;align-items:center;justify-content:center}</style><div id="w"></div>
<script>
const w = document.getElementById('w'), els = {};
${JSON.stringify(LEFTS)}.forEach((l, i) => { const d = document.createElement('div'); d.style.cssText = 'left:' + l + 'px;top:153px;width:47px;height:49px';
  d.textContent = ${JSON.stringify(['25', '10', '18', '30', '24', '12', '35', '33', '18', '20'])}[i]; w.appendChild(d); els['Panel' + String(i + 1).padStart(2, '0')] = d; });
[['Panel12', 'O', 100, '#FF0000'], ['Panel13', 'X', 112, '#00FF00']].forEach(([n, c, t, col]) => { const d = document.createElement('div');
  d.style.cssText = 'left:44px;top:' + t + 'px;width:15px;height:33px;background:' + col; d.textContent = c; w.appendChild(d); els[n] = d; });
const changes = ${JSON.stringify(changes)};
window.start = () => {
  const t0 = performance.now();
  let k = 0;
  const next = () => {
    for (const [n, p, v] of changes[k][1]) {
      const s = els[n].style;
      if (p === 'Left') s.left = v + 'px'; else if (p === 'Top') s.top = v + 'px';
      else if (p === 'Color') s.backgroundColor = v; else if (p === 'Caption') els[n].textContent = v;
    }
    if (++k < changes.length) setTimeout(next, Math.max(0, changes[k][0] - (performance.now() - t0)));
  };
  setTimeout(next, Math.max(0, changes[0][0]));
};
</script>`);

// CPU seconds so far of the processes below roots, in all and by the
// processes' names.
const tick = 100;  // USER_HZ
function cpuOf(roots, byName = {}) {
  const parent = new Map(), cpu = new Map(), names = new Map();
  for (const d of readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const s = readFileSync(`/proc/${d}/stat`, 'utf8');
      const f = s.slice(s.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(d), Number(f[1]));
      names.set(Number(d), s.slice(s.indexOf('(') + 1, s.lastIndexOf(')')));
      cpu.set(Number(d), (Number(f[11]) + Number(f[12])) / tick);
    } catch { /* ended */ }
  }
  let sum = 0;
  for (const [pid, c] of cpu) {
    for (let p = pid; p > 1; p = parent.get(p)) {
      if (roots.includes(p)) { sum += c; byName[names.get(pid)] = (byName[names.get(pid)] || 0) + c; break; }
    }
  }
  return sum;
}
const children = () => {
  const out = [];
  for (const d of readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const s = readFileSync(`/proc/${d}/stat`, 'utf8');
      if (Number(s.slice(s.lastIndexOf(')') + 2).split(' ')[1]) === process.pid) out.push(Number(d));
    } catch { /* ended */ }
  }
  return out;
};

console.log(`machine: ${readFileSync('/proc/loadavg', 'utf8').trim()} (load averages, runnable/all, last pid)`);
// Six browsers, started one after the other so that each one's processes are known.
const browsers = [];
for (const name of ENGINES) {
  for (const page of ['program', 'floor']) {
    const before = children();
    const engine = await startEngine(name);
    await new Promise((r) => setTimeout(r, 500));
    browsers.push({ name, page, engine, roots: children().filter((p) => !before.includes(p)), samples: [] });
  }
}
try {
  for (let r = 0; r < rounds; r++) {
    await Promise.all(browsers.map(async (b) => {
      const tab = await b.engine.open(b.page === 'program' ? program : pageUrl(floor), { width: 680, height: 480 });
      if (b.page === 'program') {
        await tab.waitFor(() => document.querySelector('.gd-window')?.offsetWidth > 0, null, 'the window');
        await tab.click('.gd-item', ITEM);
      }
      await new Promise((res) => setTimeout(res, 1000));
      const n0 = {}, n1 = {};
      const c0 = cpuOf(b.roots, n0), t0 = Date.now();
      if (b.page === 'program') await tab.click('.gd-client .gd-button');
      else await tab.evaluate(() => window.start());
      await new Promise((res) => setTimeout(res, end + 500));
      const c1 = cpuOf(b.roots, n1), secs = (Date.now() - t0) / 1000;
      b.samples.push((c1 - c0) / secs * 100);
      b.parts = Object.entries(n1).map(([n, c]) => [n, (c - (n0[n] || 0)) / secs * 100]).filter(([, c]) => c > 0.05)
        .sort((x, y) => y[1] - x[1]);
      await tab.close();
    }));
  }
} finally {
  for (const b of browsers) await b.engine.close().catch(() => {});
  rmSync(tmp, { recursive: true, force: true });
}
console.log(`CPU during an Einfügen Sort run (${(end / 1000).toFixed(1)} s), % of one core, median of ${rounds}:`);
console.log('engine                       program page   floor page   program / floor   target');
for (const name of ENGINES) {
  const p = browsers.find((b) => b.name === name && b.page === 'program');
  const f = browsers.find((b) => b.name === name && b.page === 'floor');
  const mp = median(p.samples), mf = median(f.samples);
  console.log(`${p.engine.version.padEnd(28)} ${mp.toFixed(2).padStart(8)} %   ${mf.toFixed(2).padStart(8)} %   ` +
              `${(mp / mf).toFixed(2).padStart(10)} ×      <= 1.5 ×  ${mp / mf <= 1.5 ? 'met' : 'NOT met'}` +
              `   (samples ${p.samples.map((s) => s.toFixed(1)).join(' ')} / ${f.samples.map((s) => s.toFixed(1)).join(' ')})`);
}
console.log('where it goes, the last round (% of one core, by process name):');
for (const b of browsers) console.log(`  ${b.name} ${b.page.padEnd(7)} ${b.parts.map(([n, c]) => `${n} ${c.toFixed(2)}`).join(', ')}`);
