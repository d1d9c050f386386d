// The pages in each browser engine a school has, through one small
// interface: Chromium through playwright-core, Firefox through puppeteer-core
// over WebDriver BiDi, WebKit through selenium-webdriver and WebKitGTK's
// WebKitWebDriver running its MiniBrowser on an X display of its own. Each
// drives the system's own browser; none is ever downloaded.
//
//   const engine = await startEngine('firefox');
//   const tab = await engine.open(url, { width, height });
//   await tab.evaluate((arg) => ..., arg);   // a function run in the page
//   await tab.waitFor((arg) => ..., arg, what);
//   await tab.press('Shift+Tab'); await tab.click('#zl-schritt-vor');
//   const { width, height, rgba } = await tab.screenshot();
//   const bytes = await tab.download('#zl-gif');   // what the click saves
//   tab.errors();  await tab.close();  await engine.close();
//
// A function given to evaluate or waitFor is sent as its source: it may use
// only its one argument (JSON) and the page's globals. Keys are named as
// KeyboardEvent.key names them ('Tab', 'ArrowRight', 'Enter', ' ', '3'),
// with 'Shift+' in front for Shift.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';
import { Builder, Capabilities, Key, Origin } from 'selenium-webdriver';
import { chromiumPath } from './browser.mjs';

export const ENGINES = ['chromium', 'firefox', 'webkit'];
export const firefoxPath = process.env.GD_FIREFOX || '/usr/bin/firefox-esr';
export const miniBrowserPath = process.env.GD_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

const source = (fn, arg) => `(${fn})(${JSON.stringify(arg === undefined ? null : arg)})`;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Catches what goes wrong in the page after it has loaded, in every engine
// alike (the engines that report errors from the start report them too).
const CATCH_ERRORS = `(() => {
  if (window.gdFehler) return;
  window.gdFehler = [];
  addEventListener('error', (e) => gdFehler.push(String(e.message || e)));
  addEventListener('unhandledrejection', (e) => gdFehler.push('unhandled: ' + String(e.reason)));
  const log = console.error;
  console.error = function(...a) { gdFehler.push(a.map(String).join(' ')); return log.apply(console, a); };
})()`;

// A PNG as the engines' screenshots give it (8 bits a sample, RGB or RGBA,
// not interlaced), decoded to RGBA bytes row by row.
export function decodePng(buf) {
  let at = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at), kind = buf.toString('latin1', at + 4, at + 8), data = buf.subarray(at + 8, at + 8 + len);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4); type = data[9];
      if (data[8] !== 8 || (type !== 2 && type !== 6) || data[12] !== 0) throw new Error(`PNG of a kind not read here: ${[...data]}`);
    } else if (kind === 'IDAT') idat.push(data);
    at += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat)), bpp = type === 6 ? 4 : 3, stride = width * bpp;
  const rows = Buffer.alloc(height * stride), rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? rows[y * stride + x - bpp] : 0, b = y ? rows[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y ? rows[(y - 1) * stride + x - bpp] : 0;
      let v = line[x];
      if (f === 1) v += a; else if (f === 2) v += b; else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) { const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c); v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      rows[y * stride + x] = v & 255;
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 3; k++) rgba[(y * width + x) * 4 + k] = rows[y * stride + x * bpp + k];
      rgba[(y * width + x) * 4 + 3] = bpp === 4 ? rows[y * stride + x * bpp + 3] : 255;
    }
  }
  return { width, height, rgba };
}

// The file that appears complete in dir within limit ms (a download).
async function newFile(dir, before, limit = 60000) {
  for (const end = Date.now() + limit; Date.now() < end; await sleep(100)) {
    const names = readdirSync(dir).filter((n) => !before.includes(n) && !n.startsWith('.'));
    if (names.some((n) => /\.(part|download)$/.test(n))) continue;
    const done = names.filter((n) => statSync(join(dir, n)).isFile() && statSync(join(dir, n)).size > 0);
    if (done.length) { await sleep(200); return readFileSync(join(dir, done[0])); }
  }
  throw new Error(`no download in ${dir} within ${limit} ms`);
}

// What every tab has, on an engine's few primitives: run(src) evaluates an
// expression (awaiting a promise) and returns its JSON value; pressKey(key),
// clickAt(x, y), png() and close().
function tab(engineName, prims) {
  const t = {
    engine: engineName,
    async evaluate(fn, arg) { return prims.run(typeof fn === 'string' ? fn : source(fn, arg)); },
    async waitFor(fn, arg, what = String(fn), limit = 10000) {
      const src = source(fn, arg);
      for (const end = Date.now() + limit; ; await sleep(25)) {
        if (await prims.run(src)) return;
        if (Date.now() > end) throw new Error(`${engineName}: waited ${limit} ms in vain for ${what}`);
      }
    },
    async press(key) { await prims.pressKey(key); },
    async pressAll(keys) { for (const k of keys) await prims.pressKey(k); },
    // A click of the pointer at the middle of the element (the index-th of
    // the selector's), as a user's mouse gives it.
    async click(selector, index = 0) {
      const r = await t.evaluate(([s, i]) => {
        const e = document.querySelectorAll(s)[i];
        if (!e) return null;
        e.scrollIntoView({ block: 'nearest', inline: 'nearest' });
        const b = e.getBoundingClientRect();
        return [b.x + b.width / 2, b.y + b.height / 2];
      }, [selector, index]);
      if (!r) throw new Error(`${engineName}: nothing to click at ${selector} [${index}]`);
      await prims.clickAt(r[0], r[1]);
    },
    async screenshot() { const png = await prims.png(); return { ...decodePng(png), png }; },
    async download(selector) {
      if (prims.download) return prims.download(() => t.click(selector));
      const before = readdirSync(prims.downloads);
      await t.click(selector);
      return newFile(prims.downloads, before);
    },
    errors() { return [...prims.errors]; },
    // Errors the page caught since it loaded, besides those the engine reported.
    async allErrors() {
      const caught = await t.evaluate(() => window.gdFehler || []);
      return [...new Set([...prims.errors, ...caught])];
    },
    async close() { await prims.close(); },
  };
  return t;
}

async function afterLoad(t) {
  await t.evaluate(CATCH_ERRORS);
  return t;
}

// Chromium, headless, as the other page tests drive it.
async function startChromium() {
  const flags = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: flags });
  return {
    name: 'chromium',
    version: `Chromium ${browser.version()}`,
    async open(url, viewport) {
      const context = await browser.newContext({ viewport, deviceScaleFactor: 1, acceptDownloads: true });
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (e) => errors.push(String(e)));
      page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
      await page.goto(url);
      const names = { ' ': 'Space' };
      return afterLoad(tab('chromium', {
        errors,
        run: (src) => page.evaluate(src),
        pressKey: (k) => page.keyboard.press(k.replace(/(^|\+)( )$/, (m, p) => p + names[' '])),
        clickAt: (x, y) => page.mouse.click(x, y),
        png: () => page.screenshot(),
        async download(click) {
          const [d] = await Promise.all([page.waitForEvent('download', { timeout: 60000 }), click()]);
          const dir = mkdtempSync(join(tmpdir(), 'gd-dl-'));
          try { await d.saveAs(join(dir, 'f')); return readFileSync(join(dir, 'f')); } finally { rmSync(dir, { recursive: true, force: true }); }
        },
        close: () => context.close(),
      }));
    },
    close: () => browser.close(),
  };
}

// Firefox ESR over WebDriver BiDi, headless; downloads go to a folder of
// this browser's own without asking.
async function startFirefox() {
  const downloads = mkdtempSync(join(tmpdir(), 'gd-ff-dl-'));
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: firefoxPath, protocol: 'webDriverBiDi', headless: true,
    extraPrefsFirefox: {
      'browser.download.dir': downloads, 'browser.download.folderList': 2, 'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false, 'browser.download.alwaysOpenPanel': false,
      'browser.helperApps.neverAsk.saveToDisk': 'image/gif,application/octet-stream',
    },
  });
  const version = (await browser.version()).replace(/^firefox\//, 'Firefox ');
  return {
    name: 'firefox',
    version,
    async open(url, viewport) {
      const page = await browser.newPage();
      const errors = [];
      page.on('pageerror', (e) => errors.push(String(e)));
      page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
      await page.setViewport({ ...viewport, deviceScaleFactor: 1 });
      await page.goto(url);
      return afterLoad(tab('firefox', {
        errors,
        downloads,
        run: (src) => page.evaluate(src),
        async pressKey(k) {
          const shift = k.startsWith('Shift+');
          const key = shift ? k.slice(6) : k;
          if (shift) await page.keyboard.down('Shift');
          await page.keyboard.press(key === ' ' ? 'Space' : key);
          if (shift) await page.keyboard.up('Shift');
        },
        clickAt: (x, y) => page.mouse.click(x, y),
        png: async () => Buffer.from(await page.screenshot()),
        close: () => page.close(),
      }));
    },
    async close() {
      await browser.close();
      rmSync(downloads, { recursive: true, force: true });
    },
  };
}

const freePort = () => new Promise((r) => {
  const s = createServer();
  s.listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => r(p)); });
});

// WebKitGTK's MiniBrowser under WebKitWebDriver, on an Xvfb display of its
// own with a HOME of its own (its downloads go to HOME itself). One
// window a session: a tab here is that window, shown at the size asked for
// (MiniBrowser's window is at least 447 px wide). The X focus goes to the
// window, as a user's click on it gives it, or :focus-visible never holds.
async function startWebKit() {
  const home = mkdtempSync(join(tmpdir(), 'gd-wk-home-'));
  const downloads = home;
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1200x24', '-nolisten', 'tcp'],
                     { stdio: ['ignore', 'ignore', 'ignore', 'pipe'], detached: true });
  const display = await new Promise((res, rej) => {
    xvfb.stdio[3].once('data', (d) => res(':' + String(d).trim()));
    xvfb.once('exit', (c) => rej(new Error(`Xvfb ended (${c})`)));
  });
  const env = { ...process.env, DISPLAY: display, HOME: home };
  const port = await freePort();
  const wd = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: 'ignore', detached: true });
  const caps = new Capabilities({
    browserName: 'MiniBrowser',
    'webkitgtk:browserOptions': { binary: miniBrowserPath, args: ['--automation'] },
  });
  let driver;
  for (let i = 0; ; i++) {
    try {
      driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities(caps).build();
      break;
    } catch (e) {
      if (i === 50) throw e;
      await sleep(100);
    }
  }
  await driver.manage().setTimeouts({ script: 120000 });
  const version = `WebKitGTK ${(await driver.getCapabilities()).get('browserVersion')}`;
  const keys = { Tab: Key.TAB, Enter: Key.ENTER, ' ': Key.SPACE, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT,
                 ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN, Home: Key.HOME, End: Key.END, Escape: Key.ESCAPE };
  const run = async (src) => {
    const r = await driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => ${src}).then((v) => done({ v: v === undefined ? null : v }), (e) => done({ e: String(e) }));`);
    if (r && 'e' in r) throw new Error(`webkit: ${r.e}`);
    return r.v;
  };
  return {
    name: 'webkit',
    version,
    async open(url, viewport) {
      // The window's size that gives the page this viewport.
      await driver.manage().window().setRect({ x: 0, y: 0, ...viewport });
      for (let i = 0; i < 3; i++) {
        const [w, h] = await driver.executeScript('return [innerWidth, innerHeight]');
        if (w === viewport.width && h === viewport.height) break;
        const r = await driver.manage().window().getRect();
        await driver.manage().window().setRect({ width: r.width + viewport.width - w, height: r.height + viewport.height - h });
      }
      await driver.get(url);
      spawnSync('xdotool', ['search', '--onlyvisible', '--class', 'MiniBrowser', 'windowfocus'], { env });
      return afterLoad(tab('webkit', {
        errors: [],
        downloads,
        run,
        async pressKey(k) {
          const shift = k.startsWith('Shift+');
          const key = shift ? k.slice(6) : k;
          let a = driver.actions();
          if (shift) a = a.keyDown(Key.SHIFT);
          a = a.sendKeys(keys[key] || key);
          if (shift) a = a.keyUp(Key.SHIFT);
          await a.perform();
        },
        clickAt: (x, y) => driver.actions().move({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT }).click().perform(),
        png: async () => Buffer.from(await driver.takeScreenshot(), 'base64'),
        close: () => driver.get('about:blank'),
      }));
    },
    async close() {
      await driver.quit().catch(() => {});
      for (const p of [wd, xvfb]) { try { process.kill(-p.pid, 'SIGTERM'); } catch { /* ended */ } }
      rmSync(home, { recursive: true, force: true });
    },
  };
}

export async function startEngine(name) {
  if (name === 'chromium') return startChromium();
  if (name === 'firefox') return startFirefox();
  if (name === 'webkit') return startWebKit();
  throw new Error(`no engine ${name}`);
}
