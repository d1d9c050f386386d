// The program page's pace in each engine (Chromium, Firefox, WebKit), side
// by side: a whole Tausch Sort run and a whole Einfügen Sort run, each
// against the trace driver's timeline. For each run: how late its last
// picture comes, as a factor of the timeline; how many pictures come more
// than 500 ms late; and how much each step adds to the lateness of the
// one before (median, 90th percentile, largest), which is what one late
// timer costs. Also how finely the page's clock counts.
//
//   node bench/takt.mjs [build-web] [engine...]     (bench/takt.sh builds first)
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pageUrl } from '../tests/web/browser.mjs';
import { playRun } from '../tests/web/lauf.mjs';
import { ENGINES, startEngine } from '../tests/web/motoren.mjs';

const dir = process.argv[2] || 'build-web';
const engines = process.argv.slice(3).length ? process.argv.slice(3) : ENGINES;
const program = pageUrl(join(dir, 'grafische_darstellung.html'));
const traceJs = join(dir, 'grafische_darstellung_trace.js');
const RUNS = [[0, 'Tausch Sort'], [3, 'Einfügen Sort']];
const quantile = (a, q) => { const s = [...a].sort((x, y) => x - y); return s[Math.min(s.length - 1, Math.max(0, Math.ceil(q * s.length) - 1))]; };

console.log(`machine: ${readFileSync('/proc/loadavg', 'utf8').trim()} (load averages, runnable/all, last pid)`);
const results = await Promise.all(engines.map(async (name) => {
  const engine = await startEngine(name);
  const lines = [];
  try {
    for (const [item, label] of RUNS) {
      const tab = await engine.open(program, { width: 680, height: 480 });
      await tab.waitFor(() => document.querySelector('.gd-window')?.offsetWidth > 0, null, 'the window');
      const step = await tab.evaluate(() => {
        const seen = new Set();
        for (let i = 0; i < 20000 && seen.size < 200; i++) seen.add(performance.now());
        const v = [...seen].sort((a, b) => a - b);
        return Math.min(...v.slice(1).map((x, k) => x - v[k]));
      });
      const { shown, late, span } = await playRun(tab, traceJs, item);
      const added = late.slice(1).map((l, i) => l - late[i]);
      lines.push([engine.version, label, shown.length, late.at(-1), (span + late.at(-1)) / span,
                  late.filter((l) => l > 500).length, Math.min(...late), quantile(added, 0.5), quantile(added, 0.9),
                  Math.max(...added), step]);
      await tab.close();
    }
  } finally {
    await engine.close();
  }
  return lines;
}));
console.log('engine                       run             pictures  last late   ×timeline  >500 ms  earliest  ' +
            'added per step: median  p90  max   clock step');
for (const [v, label, n, last, factor, over, early, med, p90, max, step] of results.flat()) {
  console.log(`${v.padEnd(28)} ${label.padEnd(15)} ${String(n).padStart(8)} ${last.toFixed(0).padStart(7)} ms ` +
              `${factor.toFixed(4).padStart(10)} ${String(over).padStart(8)} ${early.toFixed(1).padStart(6)} ms ` +
              `${med.toFixed(1).padStart(18)} ${p90.toFixed(1).padStart(5)} ${max.toFixed(1).padStart(5)} ms ${step.toFixed(3).padStart(8)} ms`);
}
console.log('target: each run within ×1.003 of its timeline, no picture more than 500 ms late, none early');
