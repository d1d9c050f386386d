// The Zeitleiste page in the system's headless Chromium, used as a teacher
// uses it: the picture at a moment against the trace driver's timeline
// replayed to that moment, steps back and forth, playing at a tempo, the
// address, the keyboard alone and a row refused. They run in a browser
// because the picture, the focus and the keys are the browser's.
//
//   node tests/web/zeitleiste.mjs build-web [name...]
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { axeViolations, hide, launch, launchWithTabs, pageUrl, pixels, runTests, expect, expectEqual } from './browser.mjs';

const dir = process.argv[2] || 'build-web';
const only = process.argv.slice(3);
const html = join(dir, 'zeitleiste.html');
const traceJs = join(dir, 'grafische_darstellung_trace.js');
const ITEMS = ['Tausch Sort', 'Bubble Sort', 'Auswählen Sort', 'Einfügen Sort', 'Quick Sort'];
const START = ['25', '10', '18', '30', '24', '12', '35', '33', '18', '20'];
const ABSTEIGEND = ['35', '33', '30', '25', '24', '20', '18', '18', '12', '10'];
const SORTIERT = [...ABSTEIGEND].reverse();
const LEFTS = [28, 86, 145, 203, 262, 320, 379, 437, 496, 554];
const NAMES = ['Panel01', 'Panel02', 'Panel03', 'Panel04', 'Panel05', 'Panel06', 'Panel07', 'Panel08', 'Panel09',
               'Panel10', 'Panel12', 'Panel13'];
const COLOURS = { clBtnFace: 'rgb(240, 240, 240)', clLime: 'rgb(0, 255, 0)', clAqua: 'rgb(0, 255, 255)',
                  clRed: 'rgb(255, 0, 0)' };


// The trace driver's timeline of procedure v on row.
function timeline(v, row) {
  const r = spawnSync(process.execPath, [traceJs, '--row', row.join(','), '--at', `0:select=${v}`, '--at', '0:start'],
                      { maxBuffer: 1 << 26 });
  if (r.status !== 0) throw new Error(`trace driver: ${r.stderr}`);
  return r.stdout.toString().trim().split('\n').map((l) => JSON.parse(l));
}
// The window as created from the layout with row, then every write of the
// timeline at or before t: [caption, left, top, colour] of each card and pointer.
function replay(events, row, t) {
  const state = {};
  NAMES.forEach((n, i) => {
    state[n] = i < 10 ? { Caption: row[i], Left: LEFTS[i], Top: 153, Color: 'clBtnFace' }
                      : { Caption: i === 10 ? 'O' : 'X', Left: 44, Top: i === 10 ? 100 : 112,
                          Color: i === 10 ? 'clRed' : 'clLime' };
  });
  for (const e of events) if (e.set && e.t <= t && state[e.set]) state[e.set][e.prop] = e.value;
  return NAMES.map((n) => [state[n].Caption, state[n].Left, state[n].Top, COLOURS[state[n].Color]]);
}
// The page's picture, read the same way.
const picture = (page) => page.locator('#gd-root .gd-client > .gd-panel').evaluateAll((els) => els.map((e) =>
  [e.textContent, parseInt(e.style.left, 10), parseInt(e.style.top, 10), getComputedStyle(e).backgroundColor]));
const picturePng = async (page) => page.locator('#gd-root .gd-window').screenshot();
const sliderValue = (page) => page.getByRole('slider', { name: 'Zeit' }).evaluate((e) => Number(e.value));
const address = (v, row, t) => `#verfahren=${v}&reihe=${row.join(',')}&t=${t}`;
// The address as shown, without the counters that follow the moment (tested
// in vorhersage.mjs).
const setup = (hash) => hash.replace(/&vergleiche=[0-9]+&vertauschungen=[0-9]+/, '');

async function open(browser, hash = '') {
  const context = await browser.newContext({ viewport: { width: 720, height: 720 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(pageUrl(html) + hash);
  await page.waitForFunction(() => document.body.dataset.bereit === '1', null, { timeout: 10000 });
  return { context, page, errors };
}
// Goes to an address in the same page, as a teacher pasting a link would.
// The page handles the change in its own listener, before this one hears it.
async function goTo(page, hash) {
  await page.evaluate((h) => new Promise((done) => {
    if (location.hash === h) { done(); return; }
    window.addEventListener('hashchange', () => done(), { once: true });
    location.hash = h;
  }), hash);
}

const tests = {
  // The picture at a moment is the trace driver's timeline replayed to it:
  // several procedures and rows, several moments each, the last one after
  // the run's end.
  async bildWieZeitleiste(page) {
    const cases = [
      // procedure, row, moments (ms)
      [4, ABSTEIGEND, [0, 1000, 12000, 12345, 30500, 1e9]],
      [1, START, [0, 3000, 7777, 60000, 1e9]],
      [3, SORTIERT, [0, 1500, 14999, 1e9]],
      [2, ['18', '18', '18', '18', '18', '18', '18', '18', '18', '18'], [0, 9000, 1e9]],
      [0, ['91', '82', '73', '64', '55', '46', '37', '28', '19', '10'], [0, 2500, 100000, 1e9]],
    ];
    for (const [v, row, moments] of cases) {
      const events = timeline(v, row);
      const end = events.filter((e) => e.run === 'end' && e.depth === 1)[0].t;
      for (const t of moments) {
        await goTo(page, address(v, row, t));
        const shown = Math.min(t, end);
        expectEqual(await sliderValue(page), shown, `procedure ${v}, ${row}: slider at ${t}`);
        expectEqual(await picture(page), replay(events, row, shown), `procedure ${v}, ${row}: picture at ${t}`);
      }
    }
  },

  // Steps back and then as many forward give the same picture, pixel for
  // pixel; each step shows a different one and lands on a moment of the
  // timeline at which a write changes the picture.
  async zurueckUndVor(page) {
    const events = timeline(4, ABSTEIGEND);
    await goTo(page, address(4, ABSTEIGEND, 12000));
    const before = await picture(page);
    const png = await picturePng(page);
    const seen = [JSON.stringify(before)];
    for (let i = 0; i < 3; i++) {
      await page.getByRole('button', { name: 'Schritt zurück' }).click();
      const t = await sliderValue(page);
      const now = await picture(page);
      expectEqual(now, replay(events, ABSTEIGEND, t), `after ${i + 1} steps back: picture at ${t}`);
      expect(!seen.includes(JSON.stringify(now)), `step back ${i + 1} (to ${t}) changes the picture`);
      seen.push(JSON.stringify(now));
    }
    for (let i = 0; i < 3; i++) await page.getByRole('button', { name: 'Schritt vor' }).click();
    expectEqual(await picture(page), before, 'the picture after three steps back and three forward');
    expect(png.equals(await picturePng(page)), 'the same pixels after three steps back and three forward');
  },

  // Playing at tempo 4 (and 0.5) advances the virtual time about four times
  // (half) as fast as the page's clock: the measured rate is nearer the
  // tempo than the rate of tempo 1.
  async tempo(page) {
    for (const [label, tempo] of [['4 ×', 4], ['0,5 ×', 0.5]]) {
      await goTo(page, address(1, START, 0));
      await page.getByRole('combobox', { name: 'Tempo' }).selectOption({ label });
      await page.getByRole('button', { name: 'Abspielen' }).click();
      await page.waitForTimeout(300);
      const [v0, r0] = await page.evaluate(() => [Number(document.getElementById('zl-zeit').value), performance.now()]);
      await page.waitForTimeout(1500);
      const [v1, r1] = await page.evaluate(() => [Number(document.getElementById('zl-zeit').value), performance.now()]);
      await page.getByRole('button', { name: 'Pause' }).click();
      const rate = (v1 - v0) / (r1 - r0);
      console.log(`     tempo ${tempo}: ${(v1 - v0).toFixed(0)} ms of the run in ${(r1 - r0).toFixed(0)} ms, rate ${rate.toFixed(2)}`);
      expect(Math.abs(rate - tempo) < Math.abs(rate - 1), `tempo ${tempo}: rate ${rate.toFixed(2)}`);
      const paused = await sliderValue(page);
      await page.waitForTimeout(300);
      expectEqual(await sliderValue(page), paused, `tempo ${tempo}: time after Pause`);
      expectEqual(setup(await page.evaluate(() => location.hash)), address(1, START, paused),
                  `tempo ${tempo}: address after Pause`);
    }
  },

  // The address holds the setup and the moment: stepping writes it, and the
  // same address in a fresh page shows the same controls and picture.
  async adresse(page, browser) {
    await page.getByRole('combobox', { name: 'Verfahren' }).selectOption({ label: 'Quick Sort' });
    await page.getByRole('button', { name: 'absteigend' }).click();
    for (let i = 0; i < 7; i++) await page.getByRole('button', { name: 'Schritt vor' }).click();
    const t = await sliderValue(page);
    expect(t > 0, 'seven steps move the time on');
    const hash = await page.evaluate(() => location.hash);
    expectEqual(setup(hash), address(4, ABSTEIGEND, t), 'the address');
    const shown = await picture(page);
    const other = await open(browser, hash);
    try {
      expectEqual(await other.page.getByRole('combobox', { name: 'Verfahren' }).evaluate((e) => e.selectedOptions[0].text),
                  'Quick Sort', 'procedure from the address');
      expectEqual(await other.page.getByRole('textbox', { name: 'Reihe' }).inputValue(), ABSTEIGEND.join(','),
                  'row from the address');
      expectEqual(await sliderValue(other.page), t, 'moment from the address');
      expectEqual(await picture(other.page), shown, 'picture from the address');
      expectEqual(other.errors, [], 'page errors');
    } finally {
      await other.context.close();
    }
  },

  // The keyboard alone: Tab reaches every control in order and nothing in
  // the picture; the arrows step, Space plays and pauses.
  async nurTastatur(page) {
    const names = ['Verfahren', 'Reihe', 'Übernehmen', 'Startreihe', 'sortiert', 'absteigend', 'alle gleich',
                   'zufällig', 'Abspielen', 'Pause', 'Tempo', 'Schritt zurück', 'Zeit', 'Schritt vor', 'Vollbild'];
    const focusName = () => page.evaluate(() => {
      const a = document.activeElement;
      if (!a || a === document.body) return null;
      const label = a.id && document.querySelector(`label[for="${a.id}"]`);
      return label ? label.textContent : a.getAttribute('aria-label') || a.textContent;
    });
    const reached = [];
    for (let i = 0; i < names.length; i++) {
      await page.keyboard.press('Tab');
      reached.push(await focusName());
    }
    expectEqual(reached, names, 'Tab order');
    await page.keyboard.press('Tab');
    expect(!(await page.evaluate(() => document.querySelector('#gd-root').contains(document.activeElement))),
           'Tab does not enter the picture');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    expectEqual(await focusName(), 'Zeit', 'Shift+Tab back to the slider');
    const moments = await page.evaluate(() => zeitleiste.stand.leiste.moments.slice(0, 4));
    const steps = [
      // key, time after it
      ['ArrowRight', moments[1]], ['ArrowRight', moments[2]], ['ArrowUp', moments[3]], ['ArrowLeft', moments[2]],
      ['ArrowDown', moments[1]], ['ArrowLeft', moments[0]], ['ArrowLeft', moments[0]],
    ];
    for (const [key, t] of steps) {
      await page.keyboard.press(key);
      expectEqual(await sliderValue(page), t, `after ${key}: time`);
    }
    await page.keyboard.press('Space');
    await page.waitForFunction(() => Number(document.getElementById('zl-zeit').value) > 0, null, { timeout: 5000 });
    await page.keyboard.press('Space');
    const paused = await sliderValue(page);
    await page.waitForTimeout(300);
    expectEqual(await sliderValue(page), paused, 'Space pauses');
    // On a button Space does what the button does: Schritt vor steps once.
    await page.getByRole('button', { name: 'Schritt vor' }).focus();
    const next = await page.evaluate((p) => zeitleiste.stand.leiste.moments.find((m) => m > p), paused);
    await page.keyboard.press('Space');
    expectEqual(await sliderValue(page), next, 'Space on Schritt vor: one step');
    await page.waitForTimeout(300);
    expectEqual(await sliderValue(page), next, 'Space on Schritt vor: not playing');
    // A new setup is computed by running the program's form in the page:
    // the focus stays on the control that asked for it.
    for (const [name, key, row] of [['absteigend', 'Enter', ABSTEIGEND], ['sortiert', 'Enter', SORTIERT]]) {
      await page.getByRole('button', { name }).focus();
      await page.keyboard.press(key);
      expectEqual(await page.getByRole('textbox', { name: 'Reihe' }).inputValue(), row.join(','), `${name}: the row`);
      expectEqual(await focusName(), name, `${name}: the focus after ${key}`);
    }
  },

  // A row outside the rule is refused with a German message; the picture
  // stays as it was; a good row afterwards clears the message.
  async falscheReihe(page) {
    const field = page.getByRole('textbox', { name: 'Reihe' });
    const cases = [
      // input, message
      ['25,10,18', 'Die Reihe hat 3 Zahlen, sie braucht genau zehn.'],
      ['25,10,18,30,24,12,35,33,18,20,11', 'Die Reihe hat 11 Zahlen, sie braucht genau zehn.'],
      ['25,10,18,30,24,12,35,33,18,100', '„100“ ist keine ganze Zahl von 10 bis 99.'],
      ['25,10,18,30,24,12,35,33,18,9', '„9“ ist keine ganze Zahl von 10 bis 99.'],
      ['25,10,18,30,24,12,35,33,18,07', '„07“ ist keine ganze Zahl von 10 bis 99.'],
      ['25,10,18,30,24,12,35,33,18,2x', '„2x“ ist keine ganze Zahl von 10 bis 99.'],
      ['', 'Die Reihe hat 0 Zahlen, sie braucht genau zehn.'],
    ];
    const before = await picture(page);
    for (const [input, message] of cases) {
      await field.fill(input);
      await field.press('Enter');
      expectEqual(await page.getByRole('alert').textContent(), message, `message for "${input}"`);
      expectEqual(await field.getAttribute('aria-invalid'), 'true', `"${input}" marked invalid`);
      expectEqual(await picture(page), before, `picture after "${input}"`);
    }
    await field.fill('11 22 33 44 55 66 77 88 99 10');
    await page.getByRole('button', { name: 'Übernehmen' }).click();
    expectEqual(await page.getByRole('alert').textContent(), '', 'message after a good row');
    expectEqual((await picture(page)).slice(0, 10).map((c) => c[0]), ['11', '22', '33', '44', '55', '66', '77', '88', '99', '10'],
                'the cards of the good row');
    // A bad row in the address: the message, and the start row instead.
    await goTo(page, '#verfahren=1&reihe=25,10&t=0');
    expectEqual(await page.getByRole('alert').textContent(),
                'Die Reihe hat 2 Zahlen, sie braucht genau zehn. Die Startreihe wird gezeigt.', 'message for the address');
    expectEqual((await picture(page)).slice(0, 10).map((c) => c[0]), START, 'the start row instead');
  },

  // The narrator's sentence of the moment is in a polite live region: at
  // the start the procedure begins, at the end it is done with the row read
  // out as the picture shows it; in between, the latest sentence said by
  // then. (The line for the eye under the picture: klassenzimmer.mjs.)
  async satzZumMoment(page) {
    const line = page.locator('#zl-ansage');
    expectEqual(await line.getAttribute('aria-live'), 'polite', 'the caption line is a polite live region');
    for (const [v, row] of [[4, ABSTEIGEND], [1, START], [3, SORTIERT]]) {
      const name = ITEMS[v];
      await goTo(page, address(v, row, 0));
      expect((await line.textContent()).startsWith(`${name} beginnt.`), `${name}: at 0: ${await line.textContent()}`);
      await goTo(page, address(v, row, 1e9));
      const inOrder = (await picture(page)).slice(0, 10).sort((a, b) => a[1] - b[1]).map((c) => c[0]);
      expectEqual(await line.textContent(), `${name} fertig: ${inOrder.join(', ')}.`, `${name}: at the end`);
      const saetze = await page.evaluate(() => zeitleiste.stand.leiste.saetze);
      await goTo(page, address(v, row, 0));
      for (let i = 0; i < 6; i++) {
        await page.getByRole('button', { name: 'Schritt vor' }).click();
        const t = await sliderValue(page);
        expectEqual(await line.textContent(), saetze.filter((x) => x[0] <= t).at(-1)[1], `${name}: sentence at ${t}`);
      }
    }
  },

  // What a screen reader is told of the cards follows the run's slot table,
  // which the run exchanges without writing to a card: at the end each card
  // is on the place where it stands.
  async kartenNachPlatz(page) {
    for (const [v, row] of [[4, ABSTEIGEND], [0, START], [2, SORTIERT]]) {
      await goTo(page, address(v, row, 1e9));
      const cards = await page.locator('#gd-root .gd-client > .gd-panel').evaluateAll((els) => els.slice(0, 10).map(
        (e) => [parseInt(e.style.left, 10), e.getAttribute('aria-label'), e.getAttribute('aria-description')]));
      cards.sort((a, b) => a[0] - b[0]);
      expectEqual(cards.map((c) => c[2].split(',')[0]), cards.map((c, k) => `Karte auf Platz ${k + 1}`),
                  `procedure ${v}: the places at the end`);
      expectEqual(cards.map((c) => c[1]), [...row].sort((a, b) => a - b), `procedure ${v}: the names at the end`);
    }
  },
};

// Phones and tablets, upright and sideways, with a finger: one column with
// the picture first on narrow screens, the picture scaled to fit, nothing
// scrolls sideways, every control at least 44 x 44 CSS pixels and on the
// screen's width, and a tap steps once.
tests.handyUndTablet = async (unused, browser) => {
  for (const [width, height] of [[320, 568], [375, 667], [667, 375], [768, 1024], [1024, 768]]) {
    const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    try {
      const page = await context.newPage();
      await page.goto(pageUrl(html) + address(1, START, 0));
      await page.waitForFunction(() => document.body.dataset.bereit === '1', null, { timeout: 10000 });
      const at = `${width}x${height}`;
      const [scrollW, innerW] = await page.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
      expect(scrollW <= innerW, `${at}: the page scrolls sideways (${scrollW} > ${innerW})`);
      const pic = await page.locator('#gd-root .gd-window').boundingBox();
      expect(pic.x >= 0 && pic.x + pic.width <= width + 0.5, `${at}: the picture off the screen: ${JSON.stringify(pic)}`);
      // The controls shown (answers and results appear only in a Vorhersage).
      const controls = await page.locator('.zl button, .zl select, .zl input').evaluateAll((els) => els.filter((e) => e.getClientRects().length > 0).map((e) => {
        const r = e.getBoundingClientRect();
        return [e.id || e.textContent, r.x, r.y, r.width, r.height];
      }));
      for (const [name, x, y, w, h] of controls) {
        expect(w >= 44 && h >= 44, `${at}: ${name} is ${w.toFixed(1)} x ${h.toFixed(1)}`);
        expect(x >= 0 && x + w <= width + 0.5, `${at}: ${name} outside the screen's width`);
      }
      if (width <= 700) expect(pic.y < Math.min(...controls.map((c) => c[2])), `${at}: the picture comes first`);
      await page.getByRole('button', { name: 'Schritt vor' }).tap();
      const moments = await page.evaluate(() => zeitleiste.stand.leiste.moments.slice(0, 3));
      expectEqual(await sliderValue(page), moments[1], `${at}: the time after one tap on Schritt vor`);
    } finally {
      await context.close();
    }
  }
};

// High contrast (forced colours): the pivot's aqua and the sorted cards'
// lime stay in the picture, each card's pixels in the colour the run gave it.
tests.hoherKontrast = async (unused, browser) => {
  const context = await browser.newContext({ viewport: { width: 720, height: 720 }, deviceScaleFactor: 1, forcedColors: 'active' });
  try {
    const page = await context.newPage();
    const events = timeline(4, ABSTEIGEND);
    // A moment with a pivot and sorted cards at once.
    const t = events.filter((e) => e.set && e.t > 0).map((e) => e.t).find((u) => {
      const c = replay(events, ABSTEIGEND, u).map((x) => x[3]);
      return c.includes(COLOURS.clAqua) && c.includes(COLOURS.clLime);
    });
    expect(t !== undefined, 'the run has a moment with a pivot and sorted cards');
    await page.goto(pageUrl(html) + address(4, ABSTEIGEND, t));
    await page.waitForFunction(() => document.body.dataset.bereit === '1', null, { timeout: 10000 });
    expect(await page.evaluate(() => matchMedia('(forced-colors: active)').matches), 'forced colours are on');
    const png = await page.screenshot();
    const shown = await page.evaluate(async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return [...document.querySelectorAll('#gd-root .gd-client > .gd-panel')].slice(0, 10).map((e) => {
        const r = e.getBoundingClientRect();
        const d = g.getImageData(Math.round(r.x + 5), Math.round(r.y + 6), 1, 1).data;
        return [`rgb(${d[0]}, ${d[1]}, ${d[2]})`, e.style.backgroundColor || 'rgb(240, 240, 240)'];
      });
    }, png.toString('base64'));
    shown.forEach(([seen, given], i) => expectEqual(seen, given, `forced colours: card ${i + 1} at ${t}`));
  } finally {
    await context.close();
  }
};

// Addresses as links arrive: cut off in the middle of a %-escape, or with
// a part no one can read. That part is left out with a German note quoting
// it; the rest of the address is used.
tests.kaputteAdresse = async (page) => {
  const cases = [
    // address, procedure shown, row shown, time shown, message
    ['#verfahren=1&reihe=25%2C10%2', 1, START, 0, 'Ein Teil der Adresse ist nicht lesbar und bleibt unbeachtet: „reihe=25%2C10%2“.'],
    ['#foo=%', 0, START, 0, 'Ein Teil der Adresse ist nicht lesbar und bleibt unbeachtet: „foo=%“.'],
    ['#verfahren=4&reihe=35,33,30,25,24,20,18,18,12,10&t=12%E0%A4%A', 4, ABSTEIGEND, 0,
     'Ein Teil der Adresse ist nicht lesbar und bleibt unbeachtet: „t=12%E0%A4%A“.'],
    [`#verfahren=3&reihe=${'%FF'.repeat(400)}&t=3000`, 3, START, 3000,
     `Ein Teil der Adresse ist nicht lesbar und bleibt unbeachtet: „${('reihe=' + '%FF'.repeat(400)).slice(0, 20)}…“.`],
    ['#verfahren=2&reihe=25,10&t=%', 2, START, 0,
     'Die Reihe hat 2 Zahlen, sie braucht genau zehn. Die Startreihe wird gezeigt. Ein Teil der Adresse ist nicht lesbar und bleibt unbeachtet: „t=%“.'],
  ];
  for (const [hash, v, row, t, message] of cases) {
    await goTo(page, hash);
    expectEqual(await page.getByRole('alert').textContent(), message, `message for ${hash.slice(0, 60)}`);
    expectEqual(await page.getByRole('combobox', { name: 'Verfahren' }).inputValue(), String(v), `procedure for ${hash.slice(0, 60)}`);
    expectEqual((await picture(page)).slice(0, 10).map((c) => c[0]), row, `picture for ${hash.slice(0, 60)}`);
    expectEqual(await sliderValue(page), t, `time for ${hash.slice(0, 60)}`);
  }
};

// A very long token typed into "Reihe": the message quotes its first 20
// characters, not the whole of it.
tests.langesWort = async (page) => {
  const field = page.getByRole('textbox', { name: 'Reihe' });
  for (const [input, message] of [
    ['x'.repeat(1 << 20), `„${'x'.repeat(20)}…“ ist keine ganze Zahl von 10 bis 99.`],
    ['25 ' + '9'.repeat(21), `„${'9'.repeat(20)}…“ ist keine ganze Zahl von 10 bis 99.`],
    ['25 ' + 'ä'.repeat(20), `„${'ä'.repeat(20)}“ ist keine ganze Zahl von 10 bis 99.`],
  ]) {
    await field.fill(input);
    await field.press('Enter');
    const got = await page.getByRole('alert').textContent();
    expect(got.length <= 100, `a token of ${input.length} characters: a message of ${got.length}`);
    expectEqual(got, message, `message for a token of ${input.length} characters`);
  }
};

// The slider "Zeit" gives its value as time, seconds of the whole run
// (aria-valuetext), not as milliseconds: at the moment of an address for a
// few setups, then after each way a user moves it on the keyboard (the
// arrows step, Page Up/Down, Home and End are the slider's own) and with the
// step buttons, always the time of the value it has.
tests.zeitAlsText = async (page) => {
  const sec = (ms) => (ms / 1000).toFixed(1).replace('.', ',');
  const slider = page.getByRole('slider', { name: 'Zeit' });
  // The time, then the counters up to that moment (their figures are the
  // counters' test's business).
  const check = async (t, end, what) => {
    const text = await slider.getAttribute('aria-valuetext');
    const zeit = `${sec(t)} Sekunden von ${sec(end)}`;
    expect(text.startsWith(zeit) && /^(, Vergleiche: \d+, (Vertauschungen|Verschiebungen): \d+)?$/.test(text.slice(zeit.length)),
           `${what}: the slider's text is "${text}", expected "${zeit}" and the counters`);
  };
  let end;
  for (const [v, row, t] of [[0, START, 20000], [4, ABSTEIGEND, 0], [1, START, 1e9]]) {
    const events = timeline(v, row);
    end = events.filter((e) => e.run === 'end' && e.depth === 1)[0].t;
    await goTo(page, address(v, row, t));
    await check(Math.min(t, end), end, `procedure ${v} at ${t}`);
  }
  await goTo(page, address(1, START, 20000));
  await slider.focus();
  let before = await sliderValue(page);
  for (const [key, moves] of [['ArrowRight', (t) => t > before], ['ArrowLeft', (t) => t < before],
                              ['PageUp', (t) => t > before], ['PageDown', (t) => t < before],
                              ['End', (t) => t === end], ['Home', (t) => t === 0], ['ArrowUp', (t) => t > 0]]) {
    await slider.press(key);
    const t = await sliderValue(page);
    expect(moves(t), `${key} from ${before}: the slider is at ${t}`);
    await check(t, end, `${key} from ${before} to ${t}`);
    before = t;
  }
  for (const name of ['Schritt vor', 'Schritt zurück']) {
    await page.getByRole('button', { name }).click();
    const t = await sliderValue(page);
    await check(t, end, `"${name}" to ${t}`);
  }
};

// A GIF, decoded by two decoders of their own (giflib's giftext and Pillow):
// its size, frame count, shortest delay and total time.
function gifFigures(file) {
  const lib = spawnSync('giftext', [file]);
  expect(lib.status === 0, `giftext ${file}: ${lib.stderr}`);
  const libFrames = (lib.stdout.toString().match(/Image #\d+/g) || []).length;
  const py = spawnSync('/usr/bin/python3', ['-c', `
import sys
from PIL import Image
im = Image.open(sys.argv[1]); n = 0; total = 0; shortest = 1e9
while True:
    d = im.info.get('duration', 0); total += d; shortest = min(shortest, d); n += 1
    im.convert('RGB')
    try: im.seek(im.tell() + 1)
    except EOFError: break
print(im.size[0], im.size[1], n, total, shortest)`, file]);
  expect(py.status === 0, `Pillow ${file}: ${py.stderr}`);
  const [width, height, frames, ms, shortest] = py.stdout.toString().trim().split(' ').map(Number);
  expectEqual(libFrames, frames, `${file}: frames as giflib and Pillow count them`);
  return { width, height, frames, ms, shortest, bytes: statSync(file).size };
}
// The desktop exporter beside the browser build (build/ of the same tree).
const desktopGif = join(dir, '..', 'build', 'sortierverfahren-gif');

// "Als GIF speichern": the whole Tausch Sort at tempo 1 and scale 1, and at
// tempo 16 and scale 2, and Quick Sort on the descending row (where cards
// are set to the places they have) give the desktop exporter's picture
// size, frame count and total time (within 2 %), no frame shorter than two
// hundredths, in a file both decoders read; between two marks, the part's
// time and the hold; between two equal marks, one picture. The page says
// how many pictures the file holds, "1 Bild" or "N Bilder".
tests.gifSpeichern = async (page) => {
  const tmp = mkdtempSync(join(tmpdir(), 'zl-gif-'));
  try {
    const names = [];
    const save = async (name) => {
      const [download] = await Promise.all([page.waitForEvent('download', { timeout: 60000 }),
                                            page.getByRole('button', { name: 'Als GIF speichern' }).click()]);
      names.push(download.suggestedFilename());
      const file = join(tmp, name);
      await download.saveAs(file);
      return file;
    };
    for (const [v, name, row, tempo, scale] of [[0, 'tausch', START, 1, 1], [0, 'tausch', START, 16, 2],
                                                [4, 'quick', ABSTEIGEND, 1, 1]]) {
      const run = `${name}, tempo ${tempo}, scale ${scale}`;
      await goTo(page, address(v, row, 0));
      await page.getByRole('combobox', { name: 'Tempo' }).selectOption({ label: `${tempo} ×` });
      await page.getByRole('combobox', { name: 'Maßstab' }).selectOption({ label: `${scale} ×` });
      const got = gifFigures(await save(`seite-${name}-${tempo}.gif`));
      const figures = await page.evaluate(() => zeitleiste.gif);
      const desk = join(tmp, `desktop-${name}-${tempo}.gif`);
      const r = spawnSync(desktopGif, ['--speed', String(tempo), '--scale', String(scale), '--reihe', row.join(','), name, desk],
                          { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
      expect(r.status === 0, `${desktopGif}: ${r.stderr}`);
      const want = gifFigures(desk);
      console.log(`     ${run}: page ${got.frames} frames, ${got.ms} ms, ${got.bytes} bytes in ` +
                  `${figures.ms.toFixed(0)} ms; desktop ${want.frames} frames, ${want.ms} ms, ${want.bytes} bytes`);
      expectEqual([got.width, got.height], [want.width, want.height], `${run}: the picture's size`);
      expect(Math.abs(got.frames - want.frames) <= 0.02 * want.frames, `${run}: ${got.frames} frames, desktop ${want.frames}`);
      expect(Math.abs(got.ms - want.ms) <= 0.02 * want.ms, `${run}: ${got.ms} ms, desktop ${want.ms}`);
      expect(got.shortest >= 20, `${run}: a frame of ${got.shortest} ms`);
      expect(got.bytes <= 1 << 20, `${run}: ${got.bytes} bytes`);
    }
    // The part from 20 s to 50 s at tempo 2, marked on the slider.
    await page.getByRole('combobox', { name: 'Tempo' }).selectOption({ label: '2 ×' });
    await goTo(page, address(0, START, 20000));
    await page.getByRole('button', { name: 'Anfang hier' }).click();
    await goTo(page, address(0, START, 50000));
    await page.getByRole('button', { name: 'Ende hier' }).click();
    expectEqual(await page.locator('#zl-gif-teil').textContent(), 'von 20,0 s bis 50,0 s', 'the marked part');
    const part = gifFigures(await save('teil.gif'));
    expect(Math.abs(part.ms - (30000 + 3000) / 2) <= 20, `the part: ${part.ms} ms`);
    const said = async () => page.getByRole('status').filter({ hasText: 'GIF gespeichert' }).textContent();
    const bilder = (n) => `${n} ${n === 1 ? 'Bild' : 'Bilder'}, `;
    expect((await said()).includes(`, ${bilder(part.frames)}`), `the page says what it saved: ${await said()}`);
    // Both marks at 20 s: the picture of that moment, held.
    await goTo(page, address(0, START, 20000));
    await page.getByRole('button', { name: 'Anfang hier' }).click();
    await page.getByRole('button', { name: 'Ende hier' }).click();
    const one = gifFigures(await save('ein-bild.gif'));
    expectEqual(one.frames, 1, 'a GIF between two equal marks: its pictures');
    expect((await said()).includes(`, ${bilder(one.frames)}`), `the page says what it saved: ${await said()}`);
    // Marks set the other way round, "Anfang hier" at 50 s and "Ende hier"
    // at 20 s, give the same part.
    await page.getByRole('button', { name: 'ganzer Lauf' }).click();
    await goTo(page, address(0, START, 50000));
    await page.getByRole('button', { name: 'Anfang hier' }).click();
    await goTo(page, address(0, START, 20000));
    await page.getByRole('button', { name: 'Ende hier' }).click();
    expectEqual(await page.locator('#zl-gif-teil').textContent(), 'von 20,0 s bis 50,0 s', 'the part marked end first');
    const back = gifFigures(await save('teil-rueckwaerts.gif'));
    expectEqual([back.frames, back.ms, back.bytes], [part.frames, part.ms, part.bytes], 'marked end first');
    // The file's name says the procedure, and for a part its seconds.
    expectEqual(names, ['tausch-sort.gif', 'tausch-sort.gif', 'quick-sort.gif', 'tausch-sort-20s-50s.gif', 'tausch-sort-20s-20s.gif',
                        'tausch-sort-20s-50s.gif'],
                'the files\' names');
  } finally {
    rmSync(tmp, { recursive: true, force: true });
  }
};

// "Bild speichern" at 12 s of Einfügen Sort at scale 2: the PNG, decoded,
// is the picture of the desktop exporter's frame of that moment (at scale
// 2), by the same measures as the GIF below: the coloured parts in the same
// places, at least 85 % of the pixels equal; its name says the moment.
tests.bildSpeichern = async (page) => {
  const tmp = mkdtempSync(join(tmpdir(), 'zl-png-'));
  try {
    await goTo(page, address(3, START, 12000));
    await page.getByRole('combobox', { name: 'Maßstab' }).selectOption({ label: '2 ×' });
    const [download] = await Promise.all([page.waitForEvent('download', { timeout: 60000 }),
                                          page.getByRole('button', { name: 'Bild speichern' }).click()]);
    expectEqual(download.suggestedFilename(), 'einfuegen-sort-12,0s.png', 'the file\'s name');
    const mine = join(tmp, 'bild.png'), desk = join(tmp, 'desktop.gif');
    await download.saveAs(mine);
    const r = spawnSync(desktopGif, ['--scale', '2', 'einfuegen', desk], { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
    expect(r.status === 0, `${desktopGif}: ${r.stderr}`);
    const py = spawnSync('/usr/bin/python3', ['-c', `
import sys
from PIL import Image
png = Image.open(sys.argv[1]); assert png.format == 'PNG'
im = Image.open(sys.argv[2]); t = 0; frame = None
while True:
    if t <= 12000: frame = im.convert('RGB').copy()
    t += im.info.get('duration', 0)
    try: im.seek(im.tell() + 1)
    except EOFError: break
pa, pb = list(png.convert('RGB').getdata()), list(frame.getdata())
C = {(255, 0, 0), (0, 255, 0), (0, 255, 255)}
ca = [p in C for p in pa]; cb = [p in C for p in pb]
print(png.size[0], png.size[1], frame.size[0], frame.size[1], sum(1 for x, y in zip(ca, cb) if x or y),
      sum(1 for x, y in zip(ca, cb) if x != y), sum(1 for x, y in zip(pa, pb) if x == y) / len(pa))`, mine, desk]);
    expect(py.status === 0, `Pillow: ${py.stderr}`);
    const [w1, h1, w2, h2, union, apart, same] = py.stdout.toString().trim().split(' ').map(Number);
    console.log(`     PNG at 12 s: coloured ${union} px, ${apart} apart; ${(100 * same).toFixed(1)} % of pixels equal`);
    expectEqual([w1, h1], [w2, h2], 'the picture size at scale 2');
    expect(union > 0 && apart <= 0.25 * union, `the coloured parts ${apart} of ${union} px apart`);
    expect(same >= 0.85, `${(100 * same).toFixed(1)} % of the pixels equal`);
  } finally {
    rmSync(tmp, { recursive: true, force: true });
  }
};

// The page's GIF at scale 2 beside the desktop exporter's at scale 2, frame
// by frame at the same moments: the pointers and the coloured cards (the
// pixels of pure red, lime and aqua) stand in the same places (at most a
// quarter of them apart: the letters on them are antialiased each in its
// own way), and the pictures agree in at least 85 % of their pixels (the
// two draw text and bevels each in their own way, about 8 % apart).
tests.gifDoppelt = async (page) => {
  const tmp = mkdtempSync(join(tmpdir(), 'zl-gif2-'));
  try {
    await goTo(page, address(3, START, 0));
    await page.getByRole('combobox', { name: 'Maßstab' }).selectOption({ label: '2 ×' });
    const [download] = await Promise.all([page.waitForEvent('download', { timeout: 60000 }),
                                          page.getByRole('button', { name: 'Als GIF speichern' }).click()]);
    const mine = join(tmp, 'seite.gif'), desk = join(tmp, 'desktop.gif');
    await download.saveAs(mine);
    const r = spawnSync(desktopGif, ['--scale', '2', 'einfuegen', desk], { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
    expect(r.status === 0, `${desktopGif}: ${r.stderr}`);
    const py = spawnSync('/usr/bin/python3', ['-c', `
import sys
from PIL import Image
def frames(path):
    im = Image.open(path); t = 0; out = []
    while True:
        out.append((t, im.convert('RGB').copy())); t += im.info.get('duration', 0)
        try: im.seek(im.tell() + 1)
        except EOFError: break
    return out
a, b = frames(sys.argv[1]), frames(sys.argv[2])
print(a[0][1].size[0], a[0][1].size[1], b[0][1].size[0], b[0][1].size[1])
C = {(255, 0, 0), (0, 255, 0), (0, 255, 255)}
for t in [0, 5000, 12000, 20000, 30000, 40000, b[-1][0]]:
    fa = [f for s, f in a if s <= t][-1]; fb = [f for s, f in b if s <= t][-1]
    pa, pb = list(fa.getdata()), list(fb.getdata())
    ca = [p in C for p in pa]; cb = [p in C for p in pb]
    union = sum(1 for x, y in zip(ca, cb) if x or y); apart = sum(1 for x, y in zip(ca, cb) if x != y)
    same = sum(1 for x, y in zip(pa, pb) if x == y)
    print(t, union, apart, same / len(pa))`, mine, desk]);
    expect(py.status === 0, `Pillow: ${py.stderr}`);
    const [size, ...rows] = py.stdout.toString().trim().split('\n');
    const [w1, h1, w2, h2] = size.split(' ').map(Number);
    expectEqual([w1, h1], [w2, h2], 'the picture size at scale 2');
    for (const row of rows) {
      const [t, union, apart, same] = row.split(' ').map(Number);
      console.log(`     ${t} ms: coloured ${union} px, ${apart} apart; ${(100 * same).toFixed(1)} % of pixels equal`);
      expect(union > 0 && apart <= 0.25 * union, `${t} ms: the coloured parts ${apart} of ${union} px apart`);
      expect(same >= 0.85, `${t} ms: ${(100 * same).toFixed(1)} % of the pixels equal`);
    }
  } finally {
    rmSync(tmp, { recursive: true, force: true });
  }
};

// The part a GIF takes, marked with "Anfang hier" at 20 s and "Ende hier" at
// 50 s, shows as a band under the slider from the place of 20 s to that of
// 50 s on its track (within 10 px: the thumb's centre), on a screen, on a
// phone and in forced colours; before the marks and after "ganzer Lauf"
// there is none.
tests.gifMarken = async (unused, browser) => {
  for (const [what, options] of [
    ['1280 px', { viewport: { width: 1280, height: 800 } }],
    ['a phone', { viewport: { width: 375, height: 667 }, isMobile: true, hasTouch: true }],
    ['forced colours', { viewport: { width: 1280, height: 800 }, forcedColors: 'active' }],
  ]) {
    const context = await browser.newContext({ deviceScaleFactor: 1, ...options });
    try {
      const page = await context.newPage();
      await page.goto(pageUrl(html) + address(0, START, 20000));
      await page.waitForFunction(() => document.body.dataset.bereit === '1', null, { timeout: 10000 });
      const end = timeline(0, START).filter((e) => e.run === 'end' && e.depth === 1)[0].t;
      const slider = page.getByRole('slider', { name: 'Zeit' });
      // The columns just under the slider whose colour stands out from the
      // page's at the slider's left end (where no band reaches): [first, last]
      // as offsets from the slider's left, or null.
      const band = async () => {
        await slider.evaluate((e) => e.scrollIntoView({ block: 'center' }));
        const box = await slider.boundingBox();
        const clip = { x: Math.round(box.x), y: Math.round(box.y + box.height) + 1, width: Math.round(box.width), height: 3 };
        const px = await pixels(page, clip);
        const at = (x, y) => px.slice(4 * (y * clip.width + x), 4 * (y * clip.width + x) + 3);
        const cols = [];
        for (let x = 0; x < clip.width; x++) {
          const [a, b] = [at(x, 1), at(0, 1)];
          if (Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]) > 120) cols.push(x);
        }
        return cols.length ? [cols[0], cols[cols.length - 1], clip.width] : null;
      };
      expectEqual(await band(), null, `${what}: a band before any mark`);
      await page.getByRole('button', { name: 'Anfang hier' }).click();
      await goTo(page, address(0, START, 50000));
      await page.getByRole('button', { name: 'Ende hier' }).click();
      const got = await band();
      expect(got !== null, `${what}: no band under the slider for the part from 20 s to 50 s`);
      const [from, to, width] = got;
      const want = [20000 / end * width, 50000 / end * width].map(Math.round);
      expect(Math.abs(from - want[0]) <= 10 && Math.abs(to - want[1]) <= 10,
             `${what}: the band from ${from} to ${to} px of ${width}, expected about ${want[0]} to ${want[1]}`);
      await page.getByRole('button', { name: 'ganzer Lauf' }).click();
      expectEqual(await band(), null, `${what}: a band after "ganzer Lauf"`);
    } finally {
      await context.close();
    }
  }
};

// The accessibility checker axe-core over the page as it opens, while it
// plays, paused, with a message for a refused row, and on a phone.
tests.axeCore = async (page, browser) => {
  expectEqual(await axeViolations(page), [], 'axe-core: the page as it opens');
  await page.getByRole('button', { name: 'Abspielen' }).click();
  await page.waitForTimeout(500);
  expectEqual(await axeViolations(page), [], 'axe-core: while it plays');
  await page.getByRole('button', { name: 'Pause' }).click();
  expectEqual(await axeViolations(page), [], 'axe-core: paused');
  await page.getByRole('textbox', { name: 'Reihe' }).fill('25,10,1');
  await page.getByRole('textbox', { name: 'Reihe' }).press('Enter');
  expectEqual(await axeViolations(page), [], 'axe-core: with a message');
  const phone = await browser.newContext({ viewport: { width: 375, height: 667 }, isMobile: true, hasTouch: true });
  try {
    const p = await phone.newPage();
    await p.goto(pageUrl(html));
    await p.waitForFunction(() => document.body.dataset.bereit === '1', null, { timeout: 10000 });
    expectEqual(await axeViolations(p), [], 'axe-core: on a phone');
  } finally {
    await phone.close();
  }
};

// A tab put behind another while the Zeitleiste plays (a real hidden tab,
// whose frames and timers the browser holds back): the Zeitleiste pauses
// and, back in front, stays at the moment it was at instead of jumping by
// the time it was away.
tests.verborgenerTab = async () => {
  const chrome = await launchWithTabs();
  try {
    const page = await chrome.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(pageUrl(html) + address(1, START, 0));
    await page.waitForFunction(() => document.body.dataset.bereit === '1', null, { timeout: 10000 });
    await page.getByRole('button', { name: 'Abspielen' }).click();
    await page.waitForTimeout(800);
    const before = await page.evaluate(() => zeitleiste.stand.zeit);
    await hide(page);
    await page.waitForTimeout(5000);
    await page.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'visible', null, { timeout: 10000, polling: 100 });
    await page.waitForTimeout(500);
    const after = await page.evaluate(() => zeitleiste.stand.zeit);
    expect(before > 300, `the Zeitleiste did not play before it was hidden (${before} ms)`);
    expectEqual(await page.evaluate(() => zeitleiste.stand.spielt), false, 'paused when hidden');
    expect(after - before < 1500 && Math.abs(await sliderValue(page) - Math.round(after)) <= 1,
           `the time stays where it was: ${before} ms before hiding, ${after} ms after 5 s hidden, ${await sliderValue(page)} on the slider`);
    expect(errors.length === 0, `page errors: ${errors.join('; ')}`);
  } finally {
    await chrome.close();
  }
};

const browser = await launch();
const failed = await runTests(browser, tests, only, () => open(browser));
await browser.close();
console.log(failed ? `zeitleiste: ${failed} failed` : 'zeitleiste: all passed');
process.exitCode = failed ? 1 : 0;
