// The page in the system's headless Chromium, used as a student uses it:
// the window's pixels as it opens, Start with the mouse, a nested Start, a
// close during a run, the keyboard alone and what a screen reader is told.
// Where the page must do what the program does, the trace driver for node
// says what that is. These run in a browser because there the page is the
// program's window: its pixels, focus, keys and accessibility tree are the
// browser's.
//
//   node tests/web/seite.mjs build-web [name...]
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { timeline as traceTimeline, timelineSteps, watchSteps } from './lauf.mjs';
import { axeViolations, hide, launch, launchWithTabs, openPage, pageUrl, pixels, runTests, Failure, expect, expectEqual } from './browser.mjs';

const dir = process.argv[2] || 'build-web';
const only = process.argv.slice(3);
const html = join(dir, 'grafische_darstellung.html');
const traceJs = join(dir, 'grafische_darstellung_trace.js');
const TITLE = 'Mirelo  ;  Grafische Darstellung von Sortierverfahren';
const ITEMS = ['Tausch Sort', 'Bubble Sort', 'Auswählen Sort', 'Einfügen Sort', 'Quick Sort'];
const START_CAPTIONS = ['25', '10', '18', '30', '24', '12', '35', '33', '18', '20'];

// The timeline of a schedule, from the trace driver.
const timeline = (...args) => traceTimeline(traceJs, ...args);
// The values the program gives a control's property, in order.
const values = (events, control, prop) =>
  events.filter((e) => e.set === control && e.prop === prop).map((e) => e.value);


// The page's view of the window: names are what a screen reader reads.
const card = (page, i) => page.locator('.gd-client > .gd-panel').nth(i);
const pointer = (page, name) => page.locator(`.gd-panel[aria-label="Zeiger ${name}"]`);
const startButton = (page) => page.getByRole('button', { name: 'Start' });
const radio = (page, i) => page.getByRole('radio', { name: ITEMS[i] });
const leftOf = (loc) => loc.evaluate((e) => parseInt(e.style.left, 10));
const captions = (page) => page.locator('.gd-client > .gd-panel').evaluateAll(
  (els) => els.slice(0, 10).map((e) => e.textContent));
const checkedIndex = (page) => page.locator('.gd-item input').evaluateAll(
  (els) => els.findIndex((e) => e.checked));
const focused = (page) => page.evaluate(() => {
  const a = document.activeElement;
  return a ? (a.getAttribute('aria-label') || a.closest('label')?.textContent || a.textContent) : null;
});
// Waits (at most limit ms, a bound for a broken page, not a measure) until
// the pointer stands at left.
async function pointerReaches(page, name, left, limit = 20000) {
  await page.waitForFunction(([n, l]) => {
    const e = document.querySelector(`.gd-panel[aria-label="Zeiger ${n}"]`);
    return e && parseInt(e.style.left, 10) === l;
  }, [name, left], { timeout: limit, polling: 'raf' });
}

// What a run shows, step by step (lauf.mjs): watchSteps(page) notes each new
// picture from now on; shownSteps(page) gives them as [ms, picture] and what
// the page was told of its visibility meanwhile.
const shownSteps = (page) => page.evaluate(() => window.gdSeen);
// The pictures shown against the timeline's: the same pictures in the same
// order, none left out and none added; returns each step's lateness (ms,
// against the timeline's time from the run's first step).
function compareSteps(shown, expected, what) {
  const pictures = (l) => l.map((s) => s[1]);
  if (JSON.stringify(pictures(shown)) !== JSON.stringify(pictures(expected))) {
    const at = expected.findIndex((s, i) => shown[i]?.[1] !== s[1]);
    throw new Failure(`${what}: ${shown.length} pictures shown, the timeline has ${expected.length}; ` +
                      `the first that differs is step ${at} (at ${expected[at]?.[0]} ms on the timeline): ` +
                      `shown ${shown[at]?.[1]}, expected ${expected[at]?.[1]}`);
  }
  return shown.map((s, i) => (s[0] - shown[0][0]) - (expected[i][0] - expected[0][0]));
}
const seconds = (ms) => (ms / 1000).toFixed(2);

const tests = {
  // The window as it opens: the title as given, the cards with their bevels
  // and captions, the two pointers, the radio group and Start, at the
  // resource's places in the client area.
  async fensterBeimOeffnen(page) {
    expectEqual(await page.locator('.gd-title').textContent(), TITLE, 'title');
    expectEqual(await captions(page), START_CAPTIONS, 'card captions');
    expectEqual(await checkedIndex(page), 0, 'chosen procedure');
    expectEqual(await focused(page), 'Start', 'focus');
    const client = await page.locator('.gd-client').boundingBox();
    const w = 632, h = 330;
    const px = await pixels(page, { x: client.x, y: client.y, width: w, height: h });
    const at = (x, y) => { const i = (y * w + x) * 4; return '#' + [px[i], px[i + 1], px[i + 2]].map((v) => v.toString(16).padStart(2, '0')).join('').toUpperCase(); };
    const dark = (x0, y0, x1, y1) => { let n = 0; for (let y = y0; y < y1; y++) for (let x = x0; x < x1; x++) { const i = (y * w + x) * 4; if (px[i] + px[i + 1] + px[i + 2] < 300) n++; } return n; };
    // Each card: 47 x 49 at its Left, Top 153; white top and left edge,
    // grey bottom and right edge, the face inside, dark caption pixels in the middle.
    const lefts = [28, 86, 145, 203, 262, 320, 379, 437, 496, 554];
    const table = [];
    for (const l of lefts) {
      table.push([`card at ${l}: top edge`, l + 10, 153, '#FFFFFF'], [`card at ${l}: left edge`, l, 170, '#FFFFFF'],
                 [`card at ${l}: bottom edge`, l + 10, 201, '#A0A0A0'], [`card at ${l}: right edge`, l + 46, 170, '#A0A0A0'],
                 [`card at ${l}: face`, l + 5, 160, '#F0F0F0'], [`card at ${l}: outside`, l - 2, 170, '#F0F0F0']);
    }
    table.push(['pointer O shows above X', 50, 105, '#FF0000'], ['pointer X', 50, 135, '#00FF00'],
               ['pointer X bottom edge', 50, 144, '#A0A0A0'], ['form face', 300, 250, '#F0F0F0']);
    for (const [what, x, y, colour] of table) expectEqual(at(x, y), colour, what);
    for (const l of lefts) expect(dark(l + 10, 165, l + 37, 190) > 5, `card at ${l}: caption drawn`);
    expect(dark(366, 287, 439, 309) > 5, 'Start: caption drawn');
    expect(dark(26, 29, 200, 46) > 5, 'radio group: caption drawn');
    // Item i of five: the columns share the 579 - 16 pixels inside the frame, from x = 26 + 8.
    for (let i = 0; i < 5; i++) {
      const x = 34 + Math.floor(i * 563 / 5);
      expect(dark(x, 44, x + 100, 76) > 5, `radio item ${ITEMS[i]} drawn`);
      const box = await radio(page, i).boundingBox();
      expect(Math.abs(box.x - client.x - x) <= 1 && box.y > client.y + 43 && box.y + box.height < client.y + 78,
             `radio item ${ITEMS[i]} within its place: ${JSON.stringify(box)}`);
    }
  },

  // A click on Start: after the first waits O stands over the first card,
  // where the program's timeline puts it.
  async startMitDerMaus(page) {
    const o = values(timeline('--at', '0:start'), 'Panel12', 'Left');
    expectEqual(await leftOf(pointer(page, 'O')), o[0], 'O before the run');
    await startButton(page).click();
    await pointerReaches(page, 'O', o[1]);
    expectEqual(o[1], 28 + 19, 'the timeline puts O over the first card');
    expectEqual(await focused(page), 'Start', 'focus stays on Start');
  },

  // Start again during a run: the nested run puts the pointers back to
  // their start at once and moves them as a run from the start does.
  async verschachtelterStart(page) {
    await radio(page, 3).click();
    expectEqual(await checkedIndex(page), 3, 'Einfügen Sort chosen by a click');
    const events = timeline('--at', '0:select=3', '--at', '0:start');
    const o = values(events, 'Panel12', 'Left');
    const x = values(events, 'Panel13', 'Left');
    await startButton(page).click();
    await pointerReaches(page, 'O', o[2]);
    await pointerReaches(page, 'X', x[1]);
    await startButton(page).click();
    await pointerReaches(page, 'X', x[0], 5000);
    await pointerReaches(page, 'O', o[1], 5000);
    await pointerReaches(page, 'X', x[1], 5000);
    await pointerReaches(page, 'O', o[2], 5000);
  },

  // Closing during a run: the window stays and the run plays to its end;
  // then the program ends and the page says so.
  async schliessenImLauf(page) {
    await radio(page, 3).click();
    const events = timeline('--at', '0:select=3', '--at', '0:start', '--at', '1600:close');
    expect(events.some((e) => e.exit === true), 'the timeline ends the program');
    const o = values(events, 'Panel12', 'Left');
    await startButton(page).click();
    await pointerReaches(page, 'O', o[2]);
    await page.getByRole('button', { name: 'Schließen' }).click();
    expect(await page.locator('.gd-window').isVisible(), 'the window stays during the run');
    await pointerReaches(page, 'O', o[3], 20000);
    expect(await page.locator('.gd-window').isVisible(), 'the window stays while the run plays');
    await page.getByText('Das Programm ist beendet.').waitFor({ timeout: 90000 });
    expectEqual(await page.locator('.gd-window').count(), 0, 'windows after the end');
  },

  // The keyboard alone: Tab goes round Start and the chosen item, the
  // arrows move the choice and wrap at the ends, Enter starts the chosen
  // procedure, Space starts it too.
  async nurTastatur(page) {
    const steps = [
      // keys, chosen item, focus
      [[], 0, 'Start'],
      [['Tab'], 0, 'Tausch Sort'],
      [['ArrowRight'], 1, 'Bubble Sort'],
      [['ArrowDown'], 2, 'Auswählen Sort'],
      [['ArrowUp', 'ArrowLeft', 'ArrowLeft'], 4, 'Quick Sort'],
      [['ArrowRight'], 0, 'Tausch Sort'],
      [['ArrowLeft'], 4, 'Quick Sort'],
      [['Shift+Tab'], 4, 'Start'],
      [['Tab'], 4, 'Quick Sort'],
      [['Tab'], 4, 'Start'],
      [['Shift+Tab'], 4, 'Quick Sort'],
      [['Shift+Tab'], 4, 'Start'],
    ];
    for (const [keys, item, focus] of steps) {
      for (const k of keys) await page.keyboard.press(k);
      await page.waitForFunction((i) => document.querySelectorAll('.gd-item input')[i]?.checked, item,
                                 { timeout: 5000 });
      expectEqual(await checkedIndex(page), item, `after ${keys.join(' ')}: chosen item`);
      expectEqual(await focused(page), focus, `after ${keys.join(' ')}: focus`);
    }
    const o = values(timeline('--at', '0:select=4', '--at', '0:start'), 'Panel12', 'Left');
    const x = values(timeline('--at', '0:select=4', '--at', '0:start'), 'Panel13', 'Left');
    await page.keyboard.press('Enter');
    await pointerReaches(page, 'O', o[1], 5000);
    await pointerReaches(page, 'X', x[1], 5000);
    expectEqual(await focused(page), 'Start', 'focus after Enter');
  },

  // Clicks on Start faster than the runs end, beyond the program's cap on
  // nested runs: every wait sleeps with all the runs on the stack, which the
  // page must keep (a too small store ended the program with "unreachable").
  async absturzBeiVielenVerschachteltenLaeufen(page) {
    const start = startButton(page);
    for (let i = 0; i < 70; i++) await start.click();
    const o = values(timeline('--at', '0:start'), 'Panel12', 'Left');
    await pointerReaches(page, 'O', o[1], 10000);
    await radio(page, 2).click();
    expectEqual(await checkedIndex(page), 2, 'a choice after the clicks');
  },

  // A choice and a click on Start given in one task of the page (a quick
  // hand, a tool that drives the page): the page takes its inputs oldest
  // first, so the chosen procedure runs.
  async auswahlUndStartInEinerAufgabe(page) {
    const quick = values(timeline('--at', '0:select=4', '--at', '0:start'), 'Panel13', 'Left');
    const tausch = values(timeline('--at', '0:start'), 'Panel13', 'Left');
    expect(quick[1] !== tausch[1], 'X goes elsewhere in Quick Sort than in Tausch Sort');
    await page.evaluate(() => {
      document.querySelectorAll('.gd-item input')[4].click();
      document.querySelector('.gd-client .gd-button').click();
    });
    await pointerReaches(page, 'X', quick[1], 5000);
    expectEqual(await checkedIndex(page), 4, 'chosen item');
  },

  // A burst of clicks and choices in one task: the runs nest in the order
  // the program's timeline gives for the same inputs at one moment, so the
  // innermost run, the one that plays, is the one chosen last: its pointers
  // move as the timeline moves them.
  async gemischteEingabenInEinerAufgabe(page) {
    const events = timeline('--at', '0:start', '--at', '0:select=3', '--at', '0:start', '--at', '0:select=4',
                            '--at', '0:start');
    const begun = events.filter((e) => e.run === 'begin');
    expectEqual(begun.map((e) => [ITEMS[e.item], e.depth]),
                [['Tausch Sort', 1], ['Einfügen Sort', 2], ['Quick Sort', 3]], 'the runs on the timeline');
    const innermost = events.slice(events.indexOf(begun[2]));
    const o = values(innermost, 'Panel12', 'Left'), x = values(innermost, 'Panel13', 'Left');
    await page.evaluate(() => {
      const start = document.querySelector('.gd-client .gd-button');
      const items = document.querySelectorAll('.gd-item input');
      start.click();
      items[3].click();
      start.click();
      items[4].click();
      start.click();
    });
    await pointerReaches(page, 'X', x[1], 10000);
    await pointerReaches(page, 'O', o[2], 10000);
    expectEqual(await checkedIndex(page), 4, 'chosen item');
  },

  async leertasteStartet(page) {
    const o = values(timeline('--at', '0:start'), 'Panel12', 'Left');
    await page.keyboard.press('Space');
    await pointerReaches(page, 'O', o[1]);
  },

  // What a screen reader reads: the window by its title, Start as a button,
  // the procedures as radio buttons with their place in the group, the cards
  // and pointers with their names and descriptions.
  async barrierefrei(page) {
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const shown = nodes.filter((n) => !n.ignored);
    const find = (role, name) => shown.find((n) => n.role?.value === role && n.name?.value === name);
    const prop = (n, key) => n?.properties?.find((p) => p.name === key)?.value?.value;
    const want = [
      // role, name, description
      // Names are read with runs of spaces as one; the title bar shows both.
      ['dialog', TITLE.replace(/ +/g, ' '), undefined],
      ['StaticText', TITLE, undefined],
      ['button', 'Start', undefined],
      ['radiogroup', 'Sortierverfahren', undefined],
      ['group', '25', 'Karte auf Platz 1'],
      ['group', '20', 'Karte auf Platz 10'],
      ['group', 'Zeiger O', 'über Karte 25 auf Platz 1'],
      ['group', 'Zeiger X', 'über Karte 25 auf Platz 1'],
      ['button', 'Schließen', undefined],
    ];
    for (const [role, name, description] of want) {
      const n = find(role, name);
      expect(n !== undefined, `${role} "${name}" in the tree`);
      expectEqual(n.description?.value, description, `${role} "${name}": description`);
    }
    for (let i = 0; i < 5; i++) {
      const n = find('radio', ITEMS[i]);
      expect(n !== undefined, `radio "${ITEMS[i]}" in the tree`);
      expectEqual(prop(n, 'checked'), i === 0 ? 'true' : 'false', `radio "${ITEMS[i]}": checked`);
      expectEqual(n.description?.value, undefined, `radio "${ITEMS[i]}": description`);
    }
    // The place in the group comes from the radio buttons inside the group,
    // in order; each also says it outright (aria-posinset, aria-setsize).
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const inside = [];
    const walk = (n) => { for (const c of n.childIds || []) { const k = byId.get(c); if (k) { if (k.role?.value === 'radio') inside.push(k.name?.value); walk(k); } } };
    walk(find('radiogroup', 'Sortierverfahren'));
    expectEqual(inside, ITEMS, 'radio buttons in the group');
    const places = await page.locator('.gd-item input').evaluateAll(
      (els) => els.map((e) => [e.getAttribute('aria-posinset'), e.getAttribute('aria-setsize')].join(' von ')));
    expectEqual(places, ['1 von 5', '2 von 5', '3 von 5', '4 von 5', '5 von 5'], 'places given');
    const live = await page.locator('[aria-live="polite"]').count();
    expectEqual(live, 1, 'one polite live region for announcements');
  },
};

// Phones and tablets, held upright and sideways, with a finger: the whole
// window fits the screen (scaled as a whole, each control where the layout
// puts it), nothing scrolls sideways, each control takes taps from at least
// 44 x 44 CSS pixels (a square on it, inside the screen, no further than
// half its side from centred on it), and a tap on Start starts one run.
const SCREENS = [[320, 568], [375, 667], [667, 375], [768, 1024], [1024, 768]];
async function touchTargets(page) {
  return page.evaluate(() => {
    const controls = [...document.querySelectorAll('.gd-window .gd-close, .gd-window .gd-button, .gd-window .gd-item')];
    return controls.map((c) => {
      const r = c.getBoundingClientRect();
      const misses = (dx, dy) => {
        const cx = Math.min(Math.max(r.x + r.width / 2 + dx, 22), innerWidth - 22);
        const cy = Math.min(Math.max(r.y + r.height / 2 + dy, 22), innerHeight - 22);
        const missed = [];
        for (let i = 0; i <= 4; i++) for (let j = 0; j <= 4; j++) {
          const x = cx - 21.5 + i * 10.75, y = cy - 21.5 + j * 10.75;
          const hit = document.elementFromPoint(x, y);
          if (!hit || !(hit === c || c.contains(hit))) missed.push([Math.round(x), Math.round(y), hit?.className]);
        }
        return missed;
      };
      let missed = misses(0, 0);
      const offsets = [0, -5.5, 5.5, -11, 11, -16.5, 16.5, -22, 22];
      for (const dx of offsets) for (const dy of offsets)
        if (missed.length) { const m = misses(dx, dy); if (!m.length) missed = m; }
      return { name: c.getAttribute('aria-label') || c.textContent, box: [r.x, r.y, r.right, r.bottom], missed };
    });
  });
}
tests.handyUndTablet = async (unused, browser) => {
  for (const [width, height] of SCREENS) {
    const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    try {
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (e) => errors.push(String(e)));
      await page.goto(pageUrl(html));
      await page.waitForSelector('.gd-window', { state: 'visible' });
      const at = `${width}x${height}`;
      const [scrollW, innerW] = await page.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
      expect(scrollW <= innerW, `${at}: the page scrolls sideways (${scrollW} > ${innerW})`);
      const win = await page.locator('.gd-window').boundingBox();
      expect(win.x >= 0 && win.x + win.width <= width + 0.5 && win.y + win.height <= Math.max(height, 2 * win.height) + 0.5,
             `${at}: the window off the screen: ${JSON.stringify(win)}`);
      // Scaled as a whole: the cards keep their places relative to the window.
      const scale = win.width / (await page.locator('.gd-window').evaluate((e) => e.offsetWidth));
      const cards = await page.locator('.gd-client > .gd-panel').evaluateAll((els) => els.slice(0, 10).map((e) => e.getBoundingClientRect().x));
      const client = await page.locator('.gd-client').boundingBox();
      const lefts = [28, 86, 145, 203, 262, 320, 379, 437, 496, 554];
      cards.forEach((x, i) => expect(Math.abs((x - client.x) / scale - lefts[i]) < 0.6, `${at}: card ${i + 1} at ${(x - client.x) / scale}`));
      for (const t of await touchTargets(page)) {
        const [l, tp, r, b] = t.box;
        expect(l >= 0 && tp >= 0 && r <= width + 0.5 && b <= height + 0.5, `${at}: ${t.name} outside the screen: ${t.box}`);
        expect(t.missed.length === 0, `${at}: a tap near ${t.name} misses it at ${JSON.stringify(t.missed.slice(0, 3))}`);
      }
      if (width === 375) {
        await page.locator('.gd-item').nth(3).tap();
        expectEqual(await checkedIndex(page), 3, `${at}: a tap chooses Einfügen Sort`);
        const o = values(timeline('--at', '0:select=3', '--at', '0:start'), 'Panel12', 'Left');
        await startButton(page).tap();
        await pointerReaches(page, 'O', o[1], 5000);
        await pointerReaches(page, 'O', o[2], 5000);
      }
      expect(errors.length === 0, `${at}: page errors: ${errors.join('; ')}`);
    } finally {
      await context.close();
    }
  }
};

// A hidden tab: the student chooses Einfügen Sort, starts it and turns to
// another tab of the window for the whole run. The browser then wakes the
// page's own timers at most once a second (after a minute hidden, once a
// minute); the run still shows every step at its time and ends when the
// timeline says. (That the browser does throttle the hidden page is checked
// too: otherwise this would prove nothing.)
const LATE = 500;  // ms a step may be late after a whole run: each wait ends a little after its time
tests.verborgenerTab = async () => {
  const chrome = await launchWithTabs();
  try {
    const page = await chrome.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(pageUrl(html));
    await page.waitForSelector('.gd-window', { state: 'visible' });
    await radio(page, 3).click();
    expectEqual(await checkedIndex(page), 3, 'Einfügen Sort chosen');
    await watchSteps(page);
    await page.evaluate(() => {
      window.gdTicks = [];
      (function tick() { window.gdTicks.push(performance.now()); setTimeout(tick, 50); })();
    });
    await hide(page);
    await page.evaluate(() => document.querySelector('.gd-client .gd-button').click());
    const events = timeline('--at', '0:select=3', '--at', '0:start');
    const end = events.find((e) => e.run === 'end').t;
    await page.waitForTimeout(end + 2500);
    const seen = await shownSteps(page);
    const expected = timelineSteps(events, seen.base);
    expectEqual(seen.visibility, ['hidden'], 'what the page was told of its visibility');
    const [from, to] = [seen.steps[0]?.[0], seen.steps.at(-1)?.[0]];
    const ticks = await page.evaluate(([f, t]) => window.gdTicks.filter((x) => x >= f && x <= t).length, [from, to]);
    const rate = ticks / ((to - from) / 1000);
    console.log(`  hidden tab: the page's own 50 ms timer fired ${rate.toFixed(2)} times a second; ` +
                `${seen.steps.length} pictures shown (timeline ${expected.length}), the last after ${seconds(to - from)} s ` +
                `(timeline ${seconds(end)} s)`);
    expect(rate < 2, `the browser does not throttle the hidden page's timers (${rate.toFixed(2)} a second)`);
    const late = compareSteps(seen.steps, expected, 'hidden tab');
    const worst = late.reduce((a, b) => (Math.abs(b) > Math.abs(a) ? b : a), 0);
    console.log(`  hidden tab: the latest step ${worst.toFixed(0)} ms from its time`);
    late.forEach((l, i) => expect(l > -20 && l <= LATE, `hidden tab: step ${i} (at ${seconds(expected[i][0])} s) shown ${l.toFixed(0)} ms from its time`));
    expect(errors.length === 0, `page errors: ${errors.join('; ')}`);
  } finally {
    await chrome.close();
  }
};

// A hidden tab where the page cannot keep pace: a learning platform whose
// policy allows no workers (the page then has only its own timers, which the
// browser throttles while hidden). The run falls behind while hidden; once
// the tab is in front again it goes on from the step it was at: every later
// step is shown, each as long after the one before as the timeline says, so
// the run ends that much later. Nothing is made up by hurrying or skipping.
tests.verborgenOhneWorker = async () => {
  const policy = "script-src 'self' 'unsafe-inline' 'wasm-unsafe-eval'";  // no blob: workers
  const served = createServer((req, res) => {
    if (req.url !== '/grafische_darstellung.html') { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Content-Security-Policy': policy });
    res.end(readFileSync(html));
  });
  await new Promise((r) => served.listen(0, '127.0.0.1', r));
  const chrome = await launchWithTabs();
  try {
    const page = await chrome.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(`http://127.0.0.1:${served.address().port}/grafische_darstellung.html`);
    await page.waitForSelector('.gd-window', { state: 'visible' });
    await radio(page, 3).click();
    await watchSteps(page);
    const other = await hide(page);
    await page.evaluate(() => document.querySelector('.gd-client .gd-button').click());
    const events = timeline('--at', '0:select=3', '--at', '0:start');
    const end = events.find((e) => e.run === 'end').t;
    await page.waitForTimeout(12000);
    await page.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'visible', null, { timeout: 10000, polling: 100 });
    const back = await page.evaluate(() => performance.now());
    await other.close();
    const first = (await shownSteps(page)).steps[0][0];
    // The run is at most as late as the time hidden.
    await page.waitForTimeout(first + end + 12000 + 2000 - back);
    const seen = await shownSteps(page);
    const expected = timelineSteps(events, seen.base);
    expectEqual(seen.visibility, ['hidden', 'visible'], 'what the page was told of its visibility');
    const after = seen.steps.findIndex((s) => s[0] >= back);
    console.log(`  hidden without workers for ${seconds(back - first)} s: ${seen.steps.length} pictures shown ` +
                `(timeline ${expected.length}), the last after ${seconds(seen.steps.at(-1)[0] - first)} s (timeline ${seconds(end)} s)`);
    const late = compareSteps(seen.steps, expected, 'hidden without workers');
    expect(after > 0, 'a picture after the tab came back');
    console.log(`  the first picture after coming back ${seconds(seen.steps[after][0] - back)} s after it, ` +
                `${seconds(late[after])} s late; the run ended ${seconds(late.at(-1))} s late`);
    // The browser held the page back while hidden: otherwise this would prove nothing.
    expect(late[after - 1] > 1000, `the run did not fall behind while hidden (${late[after - 1].toFixed(0)} ms)`);
    late.slice(after).forEach((l, i) => expect(Math.abs(l - late[after]) <= LATE,
      `after coming back: step ${after + i} shown ${(l - late[after]).toFixed(0)} ms from its time after the first one`));
    expect(errors.length === 0, `page errors: ${errors.join('; ')}`);
  } finally {
    served.close();
    served.closeAllConnections();
    await chrome.close();
  }
};

// A page that cannot keep pace: in the middle of an Einfügen Sort run its
// script is held up for 3 s (a slow machine, a heavy page in the same
// process). The run then goes on from the step it was at: each later step
// is shown, each as long as before, and the run ends that much later;
// nothing is made up by hurrying or leaving steps out.
tests.seiteHaengt = async (page) => {
  await radio(page, 3).click();
  await watchSteps(page);
  await startButton(page).click();
  const events = timeline('--at', '0:select=3', '--at', '0:start');
  const end = events.find((e) => e.run === 'end').t;
  const HOLD = 3000;
  await page.waitForTimeout(15000);
  const [from, to] = await page.evaluate((ms) => {
    const a = performance.now();
    while (performance.now() - a < ms);
    return [a, performance.now()];
  }, HOLD);
  const first = (await shownSteps(page)).steps[0][0];
  await page.waitForTimeout(first + end + HOLD + 2000 - (await page.evaluate(() => performance.now())));
  const seen = await shownSteps(page);
  const expected = timelineSteps(events, seen.base);
  const after = seen.steps.findIndex((s) => s[0] >= from);
  console.log(`  held up ${seconds(to - from)} s at ${seconds(from - seen.steps[0][0])} s: ` +
              `the next picture ${seconds(seen.steps[after]?.[0] - to)} s after the hold; ` +
              `${seen.steps.length} pictures shown (timeline ${expected.length}), ` +
              `the last after ${seconds(seen.steps.at(-1)[0] - seen.steps[0][0])} s (timeline ${seconds(end)} s)`);
  const late = compareSteps(seen.steps, expected, 'a page held up');
  expect(after > 0 && seen.steps[after][0] >= to, `a step shown during the hold: step ${after}`);
  const wait = expected[after][0] - expected[after - 1][0];  // the wait the hold fell into
  const lag = late.at(-1) - late[after - 1];
  console.log(`  the hold fell into a wait of ${wait} ms; the run ended ${seconds(lag)} s later than the timeline says`);
  late.slice(0, after).forEach((l, i) => expect(l > -20 && l <= LATE, `before the hold: step ${i} shown ${l.toFixed(0)} ms from its time`));
  expect(seen.steps[after][0] - to < 100, `the next step ${(seen.steps[after][0] - to).toFixed(0)} ms after the hold`);
  late.slice(after).forEach((l, i) => expect(Math.abs(l - late[after]) <= LATE,
    `after the hold: step ${after + i} shown ${(l - late[after]).toFixed(0)} ms from its time after the first late one`));
  expect(lag >= HOLD - wait - 20 && lag <= HOLD + LATE, `the run ended ${seconds(lag)} s later, held up ${seconds(to - from)} s in a wait of ${wait} ms`);
};

// High contrast (forced colours): the pointers keep their red and lime,
// the cards their face and edges, and the chosen procedure stands out from
// the others; the rest takes the system's colours.
tests.hoherKontrast = async (unused, browser) => {
  const context = await browser.newContext({ viewport: { width: 680, height: 480 }, deviceScaleFactor: 1, forcedColors: 'active' });
  try {
    const page = await context.newPage();
    await page.goto(pageUrl(html));
    await page.waitForSelector('.gd-window', { state: 'visible' });
    expect(await page.evaluate(() => matchMedia('(forced-colors: active)').matches), 'forced colours are on');
    // The program chooses the first procedure as the window opens.
    await page.waitForFunction(() => document.querySelector('.gd-item input:checked'), null, { timeout: 5000 });
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const client = await page.locator('.gd-client').boundingBox();
    const px = await pixels(page, { x: client.x, y: client.y, width: 632, height: 330 });
    const at = (x, y) => { const i = (y * 632 + x) * 4; return '#' + [px[i], px[i + 1], px[i + 2]].map((v) => v.toString(16).padStart(2, '0')).join('').toUpperCase(); };
    for (const [what, x, y, colour] of [['pointer O', 50, 105, '#FF0000'], ['pointer X', 50, 135, '#00FF00'],
                                         ['card face', 33, 160, '#F0F0F0'], ['card bottom edge', 38, 201, '#A0A0A0']])
      expectEqual(at(x, y), colour, `forced colours: ${what}`);
    // The pixels of each radio button that are not the background: the
    // chosen one has clearly more than any other.
    const inked = [];
    for (let i = 0; i < 5; i++) {
      const b = await page.locator('.gd-item input').nth(i).boundingBox();
      const p = await pixels(page, { x: Math.round(b.x), y: Math.round(b.y), width: Math.round(b.width), height: Math.round(b.height) });
      let n = 0;
      for (let k = 0; k < p.length; k += 4) if (p[k] + p[k + 1] + p[k + 2] < 600) n++;
      inked.push(n);
    }
    expect(inked.slice(1).every((n) => n + 20 < inked[0]), `forced colours: the chosen item is not seen: ${inked.join(' / ')}`);
  } finally {
    await context.close();
  }
};

// A learning platform with a strict Content-Security-Policy: scripts only
// from itself, or inline scripts without WebAssembly. Both pages then say in
// German, in place of the window, that the program cannot start and what a
// teacher can do; with JavaScript off, the page says so too.
tests.strengeLernplattform = async (unused, browser) => {
  const policies = [
    // policy, the reason given
    ["script-src 'self'", 'kein JavaScript ausführen'],
    ["script-src 'self' 'unsafe-inline'", 'verbieten WebAssembly'],
    // Allowed to run, without workers: the page keeps its own timers.
    ["script-src 'self' 'unsafe-inline' 'wasm-unsafe-eval'", null],
  ];
  const served = createServer((req, res) => {
    const [, file, policy] = req.url.match(/^\/(\w+\.html)\?p=(\d)$/) || [];
    if (!file) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Content-Security-Policy': policies[policy][0] });
    res.end(readFileSync(join(dir, file)));
  });
  await new Promise((r) => served.listen(0, '127.0.0.1', r));
  const base = `http://127.0.0.1:${served.address().port}`;
  try {
    for (const file of ['grafische_darstellung.html', 'zeitleiste.html']) {
      for (const [i, [policy, reason]] of policies.entries()) {
        const context = await browser.newContext({ viewport: { width: 680, height: 600 } });
        try {
          const page = await context.newPage();
          await page.goto(`${base}/${file}?p=${i}`);
          if (!reason) {
            await page.waitForSelector('.gd-window', { state: 'visible' });
            if (file === 'zeitleiste.html') continue;
            const o = values(timeline('--at', '0:start'), 'Panel12', 'Left');
            await startButton(page).click();
            await pointerReaches(page, 'O', o[1]);
            continue;
          }
          const message = page.locator('#gd-root [role="alert"]').filter({ hasText: 'Das Programm kann hier nicht starten.' });
          await message.waitFor({ state: 'visible', timeout: 10000 });
          const text = await message.textContent();
          expect(text.includes(reason), `${file} under ${policy}: the reason: ${text}`);
          expect(text.includes('herunterladen') && text.includes("'wasm-unsafe-eval'"), `${file} under ${policy}: what a teacher can do: ${text}`);
          expectEqual(await page.locator('.gd-window').count(), 0, `${file} under ${policy}: windows`);
        } finally {
          await context.close();
        }
      }
      const context = await browser.newContext({ viewport: { width: 680, height: 600 }, javaScriptEnabled: false });
      try {
        const page = await context.newPage();
        await page.goto(pageUrl(join(dir, file)));
        // What is rendered, once: the message for no JavaScript, not the one for a blocked start.
        const shown = await page.locator('#gd-root').innerText();
        expectEqual(shown.split('Das Programm kann hier nicht starten.').length - 1, 1, `${file} without JavaScript: messages shown`);
        expect(shown.includes('JavaScript ist in diesem Browser ausgeschaltet'),
               `${file} without JavaScript: the reason`);
      } finally {
        await context.close();
      }
    }
  } finally {
    served.close();
  }
};

// The accessibility checker axe-core over the page as it opens, during a
// run, on a phone, and with the message of a program that cannot start.
tests.axeCore = async (page, browser) => {
  expectEqual(await axeViolations(page), [], 'axe-core: the page as it opens');
  await startButton(page).click();
  await page.waitForTimeout(1500);
  expectEqual(await axeViolations(page), [], 'axe-core: during a run');
  const phone = await browser.newContext({ viewport: { width: 375, height: 667 }, isMobile: true, hasTouch: true });
  try {
    const p = await phone.newPage();
    await p.goto(pageUrl(html));
    await p.waitForSelector('.gd-window', { state: 'visible' });
    expectEqual(await axeViolations(p), [], 'axe-core: on a phone');
  } finally {
    await phone.close();
  }
  const off = await browser.newContext({ viewport: { width: 680, height: 480 }, javaScriptEnabled: false });
  try {
    const p = await off.newPage();
    await p.goto(pageUrl(html));
    // The checker is a script: it runs in a second page that shows the same
    // markup as a page without JavaScript would.
    const markup = await p.content();
    const shown = await browser.newContext({ viewport: { width: 680, height: 480 } });
    try {
      const q = await shown.newPage();
      await q.setContent(markup.replace(/<script[\s\S]*?<\/script>/g, '').replace('class="gd-startfehler"', 'class="gd-startfehler gd-zeigen"'));
      expectEqual(await axeViolations(q), [], 'axe-core: the message that the program cannot start');
    } finally {
      await shown.close();
    }
  } finally {
    await off.close();
  }
};

// The same file from a plain static server (every other test opens it from file://).
const server = createServer((req, res) => {
  if (req.url !== '/grafische_darstellung.html') { res.writeHead(404); res.end(); return; }
  res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
  res.end(readFileSync(html));
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const served = `http://127.0.0.1:${server.address().port}/grafische_darstellung.html`;
tests.vomServer = tests.startMitDerMaus;
const where = { vomServer: served };

const browser = await launch();
// The runs that take their real time (45 to 60 s each) play side by side.
const together = ['schliessenImLauf', 'verborgenerTab', 'verborgenOhneWorker', 'seiteHaengt'];
let failed = await runTests(browser, tests, only, (name) => openPage(browser, where[name] || html), together);
// Sentences for screen readers: spoken politely from a visually hidden live
// region, each sentence once as given (the same one twice is spoken twice),
// without moving the focus or changing the picture.
if (!only.length || only.includes('ansage')) {
  const context = await browser.newContext({ viewport: { width: 680, height: 480 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  try {
    await page.goto(pageUrl(join(dir, 'web_ansage.html')));
    await page.waitForFunction(() => document.querySelectorAll('[aria-live] p').length >= 3, null, { timeout: 10000 });
    const live = page.locator('[aria-live]');
    expectEqual(await live.count(), 1, 'live regions');
    expectEqual(await live.getAttribute('aria-live'), 'polite', 'how it speaks');
    // Atomic, a region would repeat all its sentences with each new one.
    const cdpLive = await context.newCDPSession(page);
    const tree = (await cdpLive.send('Accessibility.getFullAXTree')).nodes;
    const region = tree.find((n) => n.properties?.some((p) => p.name === 'live' && p.value.value === 'polite'));
    expectEqual(region?.properties?.find((p) => p.name === 'atomic')?.value?.value, false, 'each sentence on its own');
    expectEqual(await live.locator('p').allTextContents(),
                ['Tausch Sort beginnt.', 'Tausch Sort beginnt.', 'Karte 25 tauscht mit Karte 10.'], 'sentences');
    const box = await live.boundingBox();
    expect(box.width <= 1 && box.height <= 1, `the region is not seen: ${JSON.stringify(box)}`);
    expectEqual(await page.evaluate(() => document.activeElement === document.body), true, 'focus stays');
    const cdp = await context.newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const spoken = nodes.filter((n) => !n.ignored && n.role?.value === 'StaticText').map((n) => n.name?.value);
    expectEqual(spoken.filter((t) => /Sort beginnt|tauscht/.test(t)).length, 3, 'sentences in the accessibility tree');
    expect(errors.length === 0, `page errors: ${errors.join('; ')}`);
    console.log('ok   ansage');
  } catch (e) {
    failed++;
    console.log(`FAIL ansage: ${e instanceof Failure ? e.message : e.stack}`);
  } finally {
    await context.close();
  }
}

await browser.close();
server.close();
console.log(failed ? `seite: ${failed} failed` : 'seite: all passed');
process.exitCode = failed ? 1 : 0;
