// Opens the page in the system's Chromium (never a downloaded browser),
// headless, with a fresh profile, and gives tests a few helpers.
import { test } from 'node:test';
import { chromium } from 'playwright-core';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

export const chromiumPath = process.env.GD_CHROMIUM || '/usr/bin/chromium';
const flags = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// Playwright gives every launch a fresh --user-data-dir of its own (it
// refuses one in args), removed again on close.
export async function launch() {
  return chromium.launch({ executablePath: chromiumPath, headless: true, args: flags });
}

// A Chromium that treats a tab in the background as a browser does for a
// student: hidden, its timers throttled. Playwright's own launch keeps every
// page awake (it turns off the throttling of background pages and emulates
// focus on each page, which also keeps a page shown); so this one is started
// here, with a fresh profile, and driven over its DevTools port without
// those overrides. Its pages are tabs of one window: browser.newPage() opens
// one, hide(page) puts another in front. close() ends it and removes the
// profile.
export async function launchWithTabs() {
  const profile = mkdtempSync(join(tmpdir(), 'gd-tabs-'));
  // A process group of its own, so that nothing of it outlives close().
  const child = spawn(chromiumPath, [...flags, '--remote-debugging-port=0', `--user-data-dir=${profile}`,
                                     '--no-default-browser-check', '--window-size=680,600', 'about:blank'],
                      { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  const gone = new Promise((r) => child.once('exit', r));
  // Ends the browser: asked to close, as a user closes it, so its helper
  // processes end with it and stop writing into the profile; killed with
  // its whole group if it has not ended within 10 s. Then the profile goes.
  const end = async (browser) => {
    if (browser) {
      await browser.newBrowserCDPSession().then((s) => s.send('Browser.close')).catch(() => {});
      await browser.close().catch(() => {});
    }
    const ended = await Promise.race([gone.then(() => true), new Promise((r) => setTimeout(() => r(false), 10000))]);
    try { process.kill(-child.pid, ended ? 'SIGTERM' : 'SIGKILL'); } catch { /* the group has ended */ }
    if (!ended) await gone;
    for (let i = 0; ; i++) {
      try {
        rmSync(profile, { recursive: true, force: true });
        return;
      } catch (e) {
        if (i === 20) { console.warn(`the hidden-tab browser's profile ${profile} stays: ${e.message}`); return; }
        await new Promise((r) => setTimeout(r, 250));
      }
    }
  };
  try {
    const address = await new Promise((res, rej) => {
      let said = '';
      const timer = setTimeout(() => rej(new Error(`chromium gave no DevTools address: ${said}`)), 30000);
      child.stderr.on('data', (d) => {
        said += d;
        const m = said.match(/DevTools listening on (ws:\S+)/);
        if (m) { clearTimeout(timer); res(m[1]); }
      });
      child.once('exit', (code) => { clearTimeout(timer); rej(new Error(`chromium ended (${code}): ${said}`)); });
    });
    const browser = await chromium.connectOverCDP(address, { noDefaults: true });
    const context = browser.contexts()[0];
    return {
      async newPage() { return context.newPage(); },
      async close() { await end(browser); },
    };
  } catch (e) {
    await end(null);
    throw e;
  }
}

// Puts another tab of the window in front of the page (of launchWithTabs),
// and waits until the page is told it is hidden. Returns the other tab.
export async function hide(page) {
  const other = await page.context().newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'hidden', null, { timeout: 10000, polling: 100 });
  return other;
}

// The page with a file: address in a Chromium that a user started with
// --remote-debugging-port=0 (the screen-reader tests start it so), once it
// is there: attached over that port, with none of the overrides Playwright
// puts on the browsers it launches.
export async function userPage(port) {
  const browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`);
  const context = browser.contexts()[0];
  for (let i = 0; i < 200; i++) {
    const page = context.pages().find((p) => p.url().startsWith('file:'));
    if (page) return page;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`no page with a file: address among ${context.pages().map((p) => p.url())}`);
}

export function pageUrl(file) {
  return pathToFileURL(resolve(file)).href;
}

// Opens the page (a file, or an http address) and waits until the window is
// shown; init, if given, runs in the page before the page's own scripts.
export async function openPage(browser, file, viewport = { width: 680, height: 480 }, init = undefined) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: 1 });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(/^https?:/.test(file) ? file : pageUrl(file));
  await page.waitForSelector('.gd-window', { state: 'visible' });
  return { context, page, errors };
}

// The pixels of a part of the page's screenshot, as RGBA bytes row by row
// (the PNG decoded in the page itself).
export async function pixels(page, clip) {
  const png = await page.screenshot({ clip });
  return page.evaluate(async ([b64, w, h]) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = w; c.height = h;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return Array.from(g.getImageData(0, 0, w, h).data);
  }, [png.toString('base64'), clip.width, clip.height]);
}

// A check that failed; a test stops at its first.
export class Failure extends Error {}
export function expect(ok, what) {
  if (!ok) throw new Failure(what);
}
export function expectEqual(actual, expected, what) {
  const a = JSON.stringify(actual), e = JSON.stringify(expected);
  expect(a === e, `${what}: got ${a}, expected ${e}`);
}

// Runs the tests (those named in `only`, or all) one after the other as
// tests of Node's own runner (node:test), each on a page of its own that
// open(name) gives as { context, page, errors }; a test fails at its first
// failed check or when the page reported an error. Those named in `together`
// (long ones that mostly wait for a run to play out in real time) run after
// the rest, side by side, each on its own page. Returns how many failed.
// The runner reports each test as it ends; a caller that is done sets
// process.exitCode (process.exit could cut the report short).
export async function runTests(browser, tests, only, open, together = []) {
  let failed = 0;
  const one = (name, body) => async () => {
    let context = null;
    try {
      // A page that never gets ready fails its test as any other check does.
      const opened = await open(name);
      context = opened.context;
      await body(opened.page, browser);
      expect(opened.errors.length === 0, `page errors: ${opened.errors.join('; ')}`);
    } catch (e) {
      failed++;
      throw e;
    } finally {
      if (context) await context.close();
    }
  };
  const chosen = Object.entries(tests).filter(([name]) => !only.length || only.includes(name));
  for (const [name, body] of chosen.filter(([name]) => !together.includes(name))) await test(name, one(name, body));
  const side = chosen.filter(([name]) => together.includes(name));
  if (side.length) {
    await test(`side by side: ${side.map(([name]) => name).join(', ')}`, { concurrency: true },
               (t) => Promise.all(side.map(([name, body]) => t.test(name, one(name, body)))));
  }
  return failed;
}

// The accessibility checker axe-core over the page as it stands: the
// violations, less the exceptions ({rule id: reason}), as "rule: target"
// lines. An exception that no longer occurs is reported too, so none
// outlives its reason.
const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
export async function axeViolations(page, exceptions = {}) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.addScriptTag({ path: axePath });
  const violations = await page.evaluate(async () => {
    const r = await window.axe.run(document, { resultTypes: ['violations'] });
    return r.violations.map((v) => ({ id: v.id, targets: v.nodes.map((n) => n.target.join(' ')) }));
  });
  const found = violations.filter((v) => !(v.id in exceptions)).flatMap((v) => v.targets.map((t) => `${v.id}: ${t}`));
  for (const id of Object.keys(exceptions))
    if (!violations.some((v) => v.id === id)) found.push(`${id}: excepted, but no longer found`);
  return found;
}
