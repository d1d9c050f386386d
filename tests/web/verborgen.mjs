// Both pages in a hidden tab. A tab is hidden only in a browser with a
// window, so this runs Chromium with one, on a headless X display
// (xvfb-run): another tab brought to the front hides the page, as a
// student switching tabs does.
//
//   xvfb-run -a node tests/web/verborgen.mjs build-web [name...]
import { chromium } from 'playwright-core';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { chromiumPath, pageUrl, runTests, expect, expectEqual } from './browser.mjs';

const dir = process.argv[2] || 'build-web';
const only = process.argv.slice(3);
const traceJs = join(dir, 'grafische_darstellung_trace.js');

function timeline(...args) {
  const r = spawnSync(process.execPath, [traceJs, ...args], { maxBuffer: 1 << 26 });
  if (r.status !== 0) throw new Error(`trace driver: ${r.stderr}`);
  return r.stdout.toString().trim().split('\n').map((l) => JSON.parse(l));
}

// Hides the page behind a new tab for ms, then shows it again.
async function hide(page, ms) {
  const other = await page.context().newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'hidden', null, { timeout: 5000 });
  await other.waitForTimeout(ms);
  await page.bringToFront();
  await other.close();
  await page.waitForFunction(() => document.visibilityState === 'visible', null, { timeout: 5000 });
}

const tests = {
  // Einfügen Sort with the page hidden for 20 s of its run: every step of
  // the timeline is shown, in order, and the run keeps its pace (it ends
  // near the timeline's end instead of half a minute late).
  async programmImVerborgenenTab(page) {
    const events = timeline('--at', '0:select=3', '--at', '0:start');
    const end = events.filter((e) => e.run === 'end' && e.depth === 1)[0].t;
    // The pointers' moves as the screen shows them: a write of the place a
    // pointer already has changes nothing.
    const at = { Panel12: 44, Panel13: 44 };
    const want = [];
    for (const e of events) {
      if (!(e.set in at) || e.prop !== 'Left' || at[e.set] === e.value) continue;
      at[e.set] = e.value;
      want.push(`${e.set}=${e.value}`);
    }
    await page.goto(pageUrl(join(dir, 'grafische_darstellung.html')));
    await page.waitForSelector('.gd-window', { state: 'visible' });
    await page.evaluate(() => {
      window.gesehen = [];
      window.zuletzt = { Panel12: 'Panel12=44', Panel13: 'Panel13=44' };
      const names = { 'Zeiger O': 'Panel12', 'Zeiger X': 'Panel13' };
      for (const e of document.querySelectorAll('.gd-panel[aria-label^="Zeiger"]')) {
        new MutationObserver(() => {
          const n = names[e.getAttribute('aria-label')], v = `${n}=${parseInt(e.style.left, 10)}`;
          if (window.zuletzt[n] !== v) window.gesehen.push(v);
          window.zuletzt[n] = v;
        }).observe(e, { attributes: true, attributeFilter: ['style'] });
      }
    });
    await page.getByRole('radio', { name: 'Einfügen Sort' }).click();
    const started = Date.now();
    await page.getByRole('button', { name: 'Start' }).click();
    await page.waitForTimeout(3000);
    await hide(page, 20000);
    await page.waitForFunction((n) => window.gesehen.length >= n, want.length, { timeout: 120000, polling: 200 });
    const took = Date.now() - started;
    console.log(`     Einfügen Sort, hidden for 20 s: ${(took / 1000).toFixed(1)} s (the timeline: ${(end / 1000).toFixed(1)} s)`);
    expectEqual(await page.evaluate(() => window.gesehen), want, 'every step shown, in order');
    expect(took < end + 10000, `the run kept its pace: ${took} ms for ${end} ms`);
  },

  // The Zeitleiste playing when its tab is hidden: it pauses and, shown
  // again, stays where it was.
  async zeitleisteImVerborgenenTab(page) {
    await page.goto(pageUrl(join(dir, 'zeitleiste.html')));
    await page.waitForFunction(() => document.body.dataset.bereit === '1', null, { timeout: 10000 });
    await page.getByRole('button', { name: 'Abspielen' }).click();
    await page.waitForTimeout(1500);
    const before = await page.evaluate(() => Number(document.getElementById('zl-zeit').value));
    await hide(page, 5000);
    await page.waitForTimeout(500);
    const after = await page.evaluate(() => Number(document.getElementById('zl-zeit').value));
    console.log(`     Zeitleiste: ${before} ms before hiding, ${after} ms after 5 s hidden`);
    expect(after - before < 1000, `the time jumped from ${before} to ${after}`);
    expectEqual(await page.evaluate(() => zeitleiste.stand.spielt), false, 'paused');
  },
};

const browser = await chromium.launch({ executablePath: chromiumPath, headless: false,
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'] });
const failed = await runTests(browser, tests, only, async () => {
  const context = await browser.newContext({ viewport: { width: 720, height: 600 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  return { context, page, errors };
});
await browser.close();
console.log(failed ? `verborgen: ${failed} failed` : 'verborgen: all passed');
process.exit(failed ? 1 : 0);
