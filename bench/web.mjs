// Figures of the page in the system's headless Chromium, each beside its
// target: the size of the one file, the first contentful paint, the CPU of
// all browser processes during a run, how late a wait ends and how long a
// click takes until the program handles it.
//
//   node bench/web.mjs [build-web]     (bench/web.sh builds first)
import { readFileSync, readdirSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join } from 'node:path';
import { launch, openPage, pageUrl } from '../tests/web/browser.mjs';

const dir = process.argv[2] || 'build-web';
const html = join(dir, 'grafische_darstellung.html');
const rows = [];
function row(figure, value, unit, target, met) {
  rows.push({ figure, value, unit, target, met });
  console.log(`${figure.padEnd(44)} ${String(value).padStart(9)} ${unit.padEnd(9)} target ${target.padEnd(10)} ${met ? 'met' : 'NOT met'}`);
}
const median = (a) => { const s = [...a].sort((x, y) => x - y); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };
const quantile = (a, q) => { const s = [...a].sort((x, y) => x - y); return s[Math.min(s.length - 1, Math.ceil(q * s.length) - 1)]; };
const fix = (v, d = 2) => Number(v.toFixed(d));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Load of the machine, beside the figures: other work on the two cores moves them.
console.log(`machine: ${readFileSync('/proc/loadavg', 'utf8').trim()} (load averages, runnable/all, last pid)`);

// --- Size -------------------------------------------------------------------
const bytes = readFileSync(html);
const gz = gzipSync(bytes, { level: 9 }).length;
row('size of the one HTML file', fix(bytes.length / 1000, 1), 'KB', '<= 150 KB', bytes.length <= 150000);
row('size of the one HTML file, gzip -9', fix(gz / 1000, 1), 'KB', '<= 60 KB', gz <= 60000);

const browser = await launch();

// --- First contentful paint, a fresh context each time -------------------------
{
  const samples = [];
  for (let i = 0; i < 11; i++) {
    const context = await browser.newContext({ viewport: { width: 680, height: 480 } });
    const page = await context.newPage();
    await page.goto(pageUrl(html));
    await page.waitForSelector('.gd-window', { state: 'visible' });
    const fcp = await page.waitForFunction(() => {
      const e = performance.getEntriesByName('first-contentful-paint')[0];
      return e ? e.startTime : null;
    }, null, { timeout: 10000 });
    samples.push(await fcp.jsonValue());
    await context.close();
  }
  console.log(`  first contentful paint samples (ms): ${samples.map((s) => fix(s, 0)).join(' ')}`);
  const m = median(samples);
  row('first contentful paint, fresh context, median', fix(m, 0), 'ms', '<= 300 ms', m <= 300);
}

// CPU seconds so far of all processes below this one (the browser and its
// helpers: Playwright starts the browser as our child), this one left out.
function cpuSeconds(rootPid) {
  const children = new Map();
  const stat = new Map();
  for (const d of readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    let s;
    try { s = readFileSync(`/proc/${d}/stat`, 'utf8'); } catch { continue; }
    const f = s.slice(s.lastIndexOf(')') + 2).split(' ');
    const ppid = Number(f[1]);
    stat.set(Number(d), Number(f[11]) + Number(f[12]));  // utime + stime, in clock ticks
    if (!children.has(ppid)) children.set(ppid, []);
    children.get(ppid).push(Number(d));
  }
  let ticks = -(stat.get(rootPid) || 0);
  const todo = [rootPid];
  while (todo.length) {
    const p = todo.pop();
    ticks += stat.get(p) || 0;
    todo.push(...(children.get(p) || []));
  }
  return ticks / 100;  // USER_HZ is 100 on Linux
}

// --- One run: CPU, the waits' lateness, clicks during waits --------------------
{
  // The page tells a probe of its own of each timed sleep and each click taken.
  const { context, page } = await openPage(browser, html, undefined, () => {
    const keep = (list, item) => { if (list.length >= 4096) list.shift(); list.push(item); };
    window.gdProbe = { sleeps: [], clicks: [], sleep(s) { keep(this.sleeps, s); }, click(c) { keep(this.clicks, c); } };
  });
  const pid = process.pid;
  // The same page idle, once it has settled, for comparison.
  await sleep(3000);
  const i0 = cpuSeconds(pid), s0 = performance.now();
  await sleep(6000);
  const idle = (100 * (cpuSeconds(pid) - i0)) / ((performance.now() - s0) / 1000);
  console.log(`  CPU of all browser processes, the page idle: ${fix(idle, 1)} % of a core`);
  await page.getByRole('button', { name: 'Start' }).click();
  await sleep(1500);
  const seconds = 12;
  const c0 = cpuSeconds(pid), t0 = performance.now();
  await sleep(seconds * 1000);
  const c1 = cpuSeconds(pid), t1 = performance.now();
  const cpu = (100 * (c1 - c0)) / ((t1 - t0) / 1000);
  row('CPU of all browser processes during a run', fix(cpu, 1), '% core', '<= 2 %', cpu <= 2);

  // Clicks on Start during the waits, each starting a nested run.
  for (let i = 0; i < 25; i++) {
    await page.getByRole('button', { name: 'Start' }).click();
    await sleep(173 + 37 * (i % 5));  // lands at different places of the waits
  }
  await sleep(25000);  // more waits, for the tail of their lateness
  const probe = await page.evaluate(() => ({ sleeps: window.gdProbe.sleeps, clicks: window.gdProbe.clicks }));
  const late = probe.sleeps.filter((s) => !s.input).map((s) => s.woke - s.due);
  console.log(`  waits ended by their timer: ${late.length}, ended early by input: ${probe.sleeps.length - late.length}, woken before their end: ${late.filter((l) => l < 0).length}`);
  const m = median(late), p99 = quantile(late, 0.99);
  row('Warte overshoot, median', fix(m), 'ms', '<= 2 ms', m <= 2);
  row('Warte overshoot, p99', fix(p99), 'ms', '<= 6 ms', p99 <= 6);
  console.log(`  overshoot max: ${fix(Math.max(...late))} ms over ${late.length} waits; the latest (asked ms -> late ms): ${
    probe.sleeps.filter((s) => !s.input).sort((a, b) => (b.woke - b.due) - (a.woke - a.due)).slice(0, 5)
      .map((s) => `${fix(s.ms, 1)} -> ${fix(s.woke - s.due)}`).join(', ')}`);
  const lat = probe.clicks.map((c) => c.taken - c.made);
  const lm = median(lat);
  const toListener = median(probe.clicks.map((c) => c.heard - c.made));
  const toProgram = median(probe.clicks.map((c) => c.taken - c.heard));
  console.log(`  clicks: ${lat.length}, max ${fix(Math.max(...lat))} ms; median from the event's time stamp to the listener ${fix(toListener)} ms, from the listener to the program ${fix(toProgram, 3)} ms`);
  row('a click during a wait until Button2Click, median', fix(lm), 'ms', '<= 2 ms', lm <= 2);
  await context.close();
}

await browser.close();
const met = rows.filter((r) => r.met).length;
console.log(`bench: ${met} of ${rows.length} targets met`);
