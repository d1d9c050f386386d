// The classroom view in headless Chromium: both pages at projector, laptop
// and phone sizes. The window scaled as a whole to the room it has (up as
// well as down, in quarter steps above 1), the card digits' height, nothing
// scrolling sideways; "Vollbild" and the key F; in the Zeitleiste the
// question, its answers, the verdict and the end in view together with the
// cards; Space on a focused control doing what that control does.
// Run: node tests/web/klassenzimmer.mjs BUILD_WEB_DIR [test names]
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, pageUrl, expect, expectEqual, runTests, axeViolations } from './browser.mjs';
import { nextQuestion, answer as answerBy, timeline as timelineOf } from './fragen.mjs';

const dir = process.argv[2] || 'build-web';
const only = process.argv.slice(3);
const program = join(dir, 'grafische_darstellung.html');
const zeitleiste = join(dir, 'zeitleiste.html');
const traceJs = join(dir, 'grafische_darstellung_trace.js');
const START = ['25', '10', '18', '30', '24', '12', '35', '33', '18', '20'];

// [name, CSS viewport, device pixels per CSS pixel, touch]. A 1280 x 720
// screen at 150 % zoom gives the page 853 x 480 CSS pixels.
const SIZES = [['1920x1080', 1920, 1080, 1, false], ['1280x800', 1280, 800, 1, false],
               ['1280x720 bei 150 %', 853, 480, 1.5, false], ['1024x768', 1024, 768, 1, false],
               ['375x667', 375, 667, 2, true], ['667x375', 667, 375, 2, true]];

async function openAt(browser, file, [, width, height, dpr, touch], hash = '') {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: dpr, isMobile: touch, hasTouch: touch });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(pageUrl(file) + hash);
  await page.waitForSelector('.gd-window', { state: 'visible' });
  if (file === zeitleiste) await page.waitForFunction(() => document.body.dataset.bereit === '1', null, { timeout: 10000 });
  await settle(page);
  return { context, page, errors };
}
const settle = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

// The window as shown: its box, its scale (shown width over drawn width),
// the room it had (the root's box less its padding), and the height of a
// card's digits in device pixels, measured from the card's font with the
// browser's own text metrics (not from anything the page computes).
const measure = (page) => page.evaluate(() => {
  const root = document.getElementById('gd-root'), w = root.querySelector('.gd-window');
  const card = w.querySelector('.gd-client > .gd-panel');
  const r = w.getBoundingClientRect(), cs = getComputedStyle(card), rs = getComputedStyle(root);
  const g = document.createElement('canvas').getContext('2d');
  g.font = `100px ${cs.fontFamily}`;
  const m = g.measureText('0123456789');
  const scale = r.width / w.offsetWidth;
  const c = card.getBoundingClientRect();
  return {
    box: [r.x, r.y, r.width, r.height], scale, drawn: [w.offsetWidth, w.offsetHeight],
    room: [root.clientWidth - parseFloat(rs.paddingLeft) - parseFloat(rs.paddingRight),
           ('gdRaum' in root.dataset ? root.clientHeight : innerHeight) - parseFloat(rs.paddingTop) - parseFloat(rs.paddingBottom)],
    digit: (m.actualBoundingBoxAscent + m.actualBoundingBoxDescent) / 100 * parseFloat(cs.fontSize) * scale * devicePixelRatio,
    cards: [c.top, c.bottom], scrollW: document.documentElement.scrollWidth, innerW: innerWidth, innerH: innerHeight,
  };
});

// The scale is the largest that fits the room, in quarter steps above 1:
// at most the room allows, and one step more would not fit.
function checkScale(m, at) {
  const [W, H] = m.drawn, [rw, rh] = m.room;
  const most = Math.min(rw / W, rh / H);
  expect(m.scale <= most + 1e-3, `${at}: scale ${m.scale} exceeds the room (${most.toFixed(3)})`);
  if (most >= 1) expect(m.scale >= 1 && Math.abs(m.scale * 4 - Math.round(m.scale * 4)) < 1e-3 && m.scale + 0.25 > most,
                        `${at}: scale ${m.scale} for a room of ${most.toFixed(3)}: not the largest quarter step`);
  else expect(m.scale > most - 0.02 || m.scale === 0.2, `${at}: scale ${m.scale} leaves room unused (${most.toFixed(3)})`);
  expect(m.box[0] >= -0.5 && m.box[0] + m.box[2] <= m.innerW + 0.5, `${at}: the window sticks out sideways: ${m.box}`);
  expect(m.scrollW <= m.innerW, `${at}: the page scrolls sideways (${m.scrollW} > ${m.innerW})`);
}
const inView = (b, h, w) => b && b.y >= -0.5 && b.y + b.height <= h + 0.5 && b.x >= -0.5 && b.x + b.width <= w + 0.5;

const tests = {
  // Both pages at every size: the window fills its room, and the digits
  // grow with the room (at 1920 x 1080 at least 2.25 times as drawn).
  async fuellen(unused, browser) {
    const report = [];
    for (const size of SIZES) for (const file of [program, zeitleiste]) {
      const { context, page, errors } = await openAt(browser, file, size);
      try {
        const at = `${size[0]} ${file === program ? 'Programm' : 'Zeitleiste'}`;
        const m = await measure(page);
        checkScale(m, at);
        expect(inView({ x: m.box[0], y: m.box[1], width: m.box[2], height: m.box[3] }, m.innerH, m.innerW) || size[4] && file === program,
               `${at}: the window is not wholly in view: ${m.box}`);
        report.push(`${at}: Maßstab ${m.scale.toFixed(2)}, Ziffern ${m.digit.toFixed(1)} px`);
        if (size[1] === 1920) expect(m.scale >= 2.25, `${at}: scale ${m.scale} at 1920 x 1080`);
        expect(errors.length === 0, `${at}: page errors: ${errors.join('; ')}`);
      } finally {
        await context.close();
      }
    }
    console.log(report.join('\n'));
  },

  // The program page's hint under the window names what the device has:
  // the keys where there is a keyboard (F too, where full screen is
  // allowed), taps on a touch screen alone; each key it names does what it
  // says.
  async hinweis(unused, browser) {
    for (const size of [SIZES[1], SIZES[4]]) {
      const { context, page, errors } = await openAt(browser, program, size);
      try {
        const hint = await page.locator('#gd-hinweis').textContent();
        if (size[4]) {
          expectEqual(hint, 'Ein Verfahren antippen, dann „Start“ antippen.', `${size[0]}: the hint`);
        } else {
          expectEqual(hint, 'Tab wechselt zwischen „Start“ und dem Verfahren, die Pfeiltasten wählen ein anderes, ' +
                            'Eingabe oder Leertaste startet, F schaltet das Vollbild ein und aus.', `${size[0]}: the hint`);
          const label = () => page.evaluate(() => { const a = document.activeElement; return a.getAttribute('aria-label') || a.closest('label')?.textContent || a.textContent; });
          expectEqual(await label(), 'Start', 'the focus at first');
          await page.keyboard.press('Tab');
          expectEqual(await label(), 'Tausch Sort', 'Tab: the procedure');
          await page.keyboard.press('ArrowRight');
          expectEqual(await page.evaluate(() => [...document.querySelectorAll('.gd-item input')].findIndex((e) => e.checked)), 1, 'an arrow: another');
          await page.keyboard.press('f');
          await page.waitForFunction(() => !!document.fullscreenElement, null, { timeout: 5000 });
          await page.keyboard.press('f');
          await page.waitForFunction(() => !document.fullscreenElement, null, { timeout: 5000 });
        }
        expect(await page.locator('#gd-hinweis').isVisible(), `${size[0]}: the hint is not shown`);
        expect(errors.length === 0, `${size[0]}: page errors: ${errors.join('; ')}`);
      } finally {
        await context.close();
      }
    }
  },

  // "Vollbild" and the key F: in full screen at 1920 x 1080 the window takes
  // the whole screen's room (no bar, no padding), F again leaves it; in the
  // row's field F is a letter.
  async vollbild(unused, browser) {
    for (const file of [program, zeitleiste]) {
      const { context, page, errors } = await openAt(browser, file, SIZES[0]);
      try {
        const at = file === program ? 'Programm' : 'Zeitleiste';
        const before = await measure(page);
        await page.keyboard.press('f');
        await page.waitForFunction(() => !!document.fullscreenElement, null, { timeout: 5000 });
        await settle(page);
        const m = await measure(page);
        // The program's window has the whole screen; the Zeitleiste's picture
        // the screen's height and what the column beside it leaves.
        expectEqual(file === program ? m.room : m.room[1] + 16, file === program ? [1920, 1080] : 1080, `${at}: the room in full screen`);
        expect(m.room[0] >= 1920 - 300 - 32, `${at}: the room in full screen: ${m.room}`);
        checkScale(m, `${at} full screen`);
        expect(m.scale >= before.scale, `${at}: full screen makes the window smaller`);
        console.log(`${at} Vollbild 1920x1080: Maßstab ${m.scale}, Ziffern ${m.digit.toFixed(1)} px`);
        expect(!(await page.getByRole('button', { name: 'Vollbild beenden' }).isVisible()), `${at}: the bar stays in full screen`);
        await page.keyboard.press('f');
        await page.waitForFunction(() => !document.fullscreenElement, null, { timeout: 5000 });
        await page.getByRole('button', { name: 'Vollbild' }).click();
        await page.waitForFunction(() => !!document.fullscreenElement, null, { timeout: 5000 });
        await page.evaluate(() => document.exitFullscreen());
        await page.waitForFunction(() => !document.fullscreenElement, null, { timeout: 5000 });
        if (file === zeitleiste) {
          await page.locator('#zl-reihe').fill('');
          await page.locator('#zl-reihe').press('f');
          expectEqual(await page.evaluate(() => [!!document.fullscreenElement, document.getElementById('zl-reihe').value]),
                      [false, 'f'], 'F in the row field');
        }
        expect(errors.length === 0, `${at}: page errors: ${errors.join('; ')}`);
      } finally {
        await context.close();
      }
    }
  },

  // A card question of Auswählen Sort at each size: the question, its
  // answers (the cards themselves) and the verdict after answering stand
  // in view together with the cards, without scrolling; axe finds nothing.
  async frageImBlick(unused, browser) {
    for (const size of SIZES) {
      const { context, page, errors } = await openAt(browser, zeitleiste, size, `#verfahren=2&reihe=${START.join(',')}&t=0&vorhersage=1`);
      try {
        const at = size[0];
        await page.locator('#zl-tempo').selectOption('16');
        await page.evaluate(() => zeitleiste.abspielen());
        expect(await nextQuestion(page) !== null, `${at}: no question`);
        await settle(page);
        await page.screenshot({ path: `/tmp/klassenzimmer-${size[1]}x${size[2]}.png` });
        const scrollY = await page.evaluate(() => scrollY);
        expectEqual(scrollY, 0, `${at}: the page scrolled for the question`);
        const m = await measure(page);
        checkScale(m, at);
        expect(m.cards[0] >= 0 && m.cards[1] <= m.innerH, `${at}: cards out of view: ${m.cards}`);
        const q = await page.locator('#zl-frage').boundingBox();
        expect(inView(q, m.innerH, m.innerW), `${at}: the question box out of view: ${JSON.stringify(q)}`);
        const fenster = { x: m.box[0], y: m.box[1], width: m.box[2], height: m.box[3] };
        expect(q.y >= fenster.y + fenster.height - 0.5 || q.x >= fenster.x + fenster.width - 0.5,
               `${at}: the question box lies over the picture`);
        expectEqual(await axeViolations(page), [], `${at}: axe at the question`);
        // The hint names what the device has: taps on a phone, keys elsewhere.
        const hint = await page.locator('#zl-frage-wahl').textContent();
        expect(size[4] ? hint === 'Eine Karte antippen.' : /Pfeiltasten/.test(hint), `${at}: the hint says ${hint}`);
        await answerBy(traceJs, page, 2, START, false);
        await page.screenshot({ path: `/tmp/klassenzimmer-urteil-${size[1]}x${size[2]}.png` });
        const u = await page.locator('#zl-urteil').boundingBox();
        expect(inView(u, m.innerH, m.innerW), `${at}: the verdict out of view: ${JSON.stringify(u)}`);
        expect(errors.length === 0, `${at}: page errors: ${errors.join('; ')}`);
      } finally {
        await context.close();
      }
    }
  },

  // A wrong answer and the end at each size: the verdict says "Falsch"
  // with a sign and a colour other than a right one's; at the end (the
  // slider taken to the run's end) the score and the list of mistakes stand
  // in view with the cards; "Ansehen" shows the moment the question was
  // asked at again. axe finds nothing at the end.
  async endeImBlick(unused, browser) {
    for (const size of SIZES) {
      const { context, page, errors } = await openAt(browser, zeitleiste, size, `#verfahren=2&reihe=${START.join(',')}&t=0&vorhersage=1`);
      try {
        const at = size[0];
        await page.locator('#zl-tempo').selectOption('16');
        await page.evaluate(() => zeitleiste.abspielen());
        expect(await nextQuestion(page) !== null, `${at}: no question`);
        const asked = await page.evaluate(() => Number(document.getElementById('zl-zeit').value));
        const question = await page.locator('#zl-frage-text').textContent();
        await answerBy(traceJs, page, 2, START, false);
        const look = () => page.locator('#zl-urteil').evaluate((e) => {
          const cs = getComputedStyle(e), b = getComputedStyle(e, '::before');
          return { text: e.textContent, colour: cs.color, edge: cs.borderLeftColor, sign: b.content };
        });
        const wrong = await look();
        expect(wrong.text.startsWith('Falsch: ') && /\u2718/.test(wrong.sign), `${at}: the wrong verdict: ${JSON.stringify(wrong)}`);
        await page.evaluate(() => { zeitleiste.pause(); zeitleiste.zeige(zeitleiste.stand.leiste.ende); });
        await settle(page);
        const m = await measure(page);
        expectEqual(await page.evaluate(() => scrollY), 0, `${at}: the page scrolled for the end`);
        expect(m.scrollW <= m.innerW, `${at}: the page scrolls sideways at the end (${m.scrollW} > ${m.innerW})`);
        const rights = await page.locator('#zl-fehlerliste li').evaluateAll((els) => els.map((e) => e.getBoundingClientRect().right));
        expect(rights.every((r) => r <= m.innerW + 0.5), `${at}: a mistake runs off the screen: ${rights}`);
        expect(m.cards[0] >= 0 && m.cards[1] <= m.innerH, `${at}: cards out of view at the end: ${m.cards}`);
        const score = await page.locator('#zl-punkte').boundingBox();
        expect(inView(score, m.innerH, m.innerW), `${at}: the score out of view: ${JSON.stringify(score)}`);
        expect(/^0 von \d+ richtig/.test(await page.locator('#zl-punkte').textContent()), `${at}: the score`);
        const items = page.locator('#zl-fehlerliste li');
        expectEqual(await items.count(), 1, `${at}: mistakes listed`);
        expect((await items.first().textContent()).startsWith(question), `${at}: the mistake names its question`);
        const ansehen = items.first().getByRole('button', { name: /^Ansehen/ });
        expect(inView(await ansehen.boundingBox(), m.innerH, m.innerW), `${at}: Ansehen out of view`);
        expectEqual(await axeViolations(page), [], `${at}: axe at the end`);
        await page.screenshot({ path: `/tmp/klassenzimmer-ende-${size[1]}x${size[2]}.png` });
        if (size[4]) await ansehen.tap(); else await ansehen.click();
        expectEqual(await page.evaluate(() => Number(document.getElementById('zl-zeit').value)), asked, `${at}: Ansehen shows the question's moment`);
        if (size[1] === 1920) {
          // A right answer looks otherwise: its own sign and colour.
          await page.evaluate(() => { zeitleiste.zeige(0); });
          await page.locator('#zl-nochmal').click();
          expect(await nextQuestion(page) !== null, `${at}: no question after Nochmal`);
          await answerBy(traceJs, page, 2, START, true);
          const right = await look();
          expect(right.text.startsWith('Richtig: ') && /\u2714/.test(right.sign) && right.colour !== wrong.colour && right.edge !== wrong.edge,
                 `${at}: right and wrong alike: ${JSON.stringify([right, wrong])}`);
        }
        expect(errors.length === 0, `${at}: page errors: ${errors.join('; ')}`);
      } finally {
        await context.close();
      }
    }
  },

  // The line under the picture names every pass: at each pass the trace
  // driver reports (and at each Quick Sort range) it says that pass's
  // number (the range's bounds, the whole row's pivot); it is
  // no live region, the screen reader's line is another.
  async satzFuersAuge(unused, browser) {
    const { context, page, errors } = await openAt(browser, zeitleiste, SIZES[1]);
    try {
      const line = page.locator('#zl-satz');
      expectEqual(await line.getAttribute('aria-live'), null, 'the line for the eye is not read out as it changes');
      expectEqual(await page.locator('#zl-ansage').getAttribute('aria-live'), 'polite', 'the live region');
      for (const [v, row] of [[3, START], [0, START], [2, START], [4, START]]) {
        await page.evaluate(([v, row]) => { location.hash = `#verfahren=${v}&reihe=${row.join(',')}&t=0`; }, [v, row]);
        await page.waitForFunction((v) => zeitleiste.stand.verfahren === v && zeitleiste.stand.zeit === 0, v);
        const events = timelineOf(traceJs, v, row);
        const marks = events.filter((e) => e.pass !== undefined || e.range).map((e) => [e.t, e.pass !== undefined ? `Durchgang ${e.pass + 1}` : e.range[0] === 0 && e.range[1] === 9 ? 'Pivot' : `Bereich ${e.range[0] + 1} bis ${e.range[1] + 1}`]);
        const moments = await page.evaluate(() => zeitleiste.stand.leiste.moments);
        let checked = 0;
        for (const [t, words] of marks.slice(0, 12)) {
          // The first moment at or after the report's time.
          const m = moments.find((x) => x >= t);
          await page.evaluate((m) => zeitleiste.zeige(m), m);
          const text = await line.textContent();
          if (v === 4 && words.startsWith('Durchgang')) continue;  // Quick Sort names its ranges
          expect(text.includes(words), `procedure ${v} at ${m} ms: "${text}" does not say ${words}`);
          checked++;
        }
        expect(checked >= 5, `procedure ${v}: only ${checked} passes checked`);
      }
      expect(errors.length === 0, `page errors: ${errors.join('; ')}`);
    } finally {
      await context.close();
    }
  },

  // The counters' note says what is counted, and its claims hold for the
  // trace driver's run: Auswählen Sort's comparisons are 45 and one of the
  // first card with itself in each of its 9 passes; Tausch Sort compares all
  // nine pairs of neighbours in each pass; Einfügen Sort counts shifts.
  async zaehlerHinweis(unused, browser) {
    const { context, page, errors } = await openAt(browser, zeitleiste, SIZES[1]);
    try {
      for (const [v, check] of [
        [2, (ev) => ev.filter((e) => e.compare).length === 45 + ev.filter((e) => e.pass !== undefined).length &&
                    ev.filter((e) => e.compare && e.compare[0] === e.compare[1]).length === 9],
        [0, (ev) => ev.filter((e) => e.compare).length === 9 * ev.filter((e) => e.pass !== undefined).length &&
                    ev.every((e) => !e.compare || Math.abs(e.compare[0] - e.compare[1]) === 1)],
        [3, (ev) => ev.every((e) => !e.swap || Math.abs(e.swap[0] - e.swap[1]) === 1)],
      ]) {
        await page.evaluate((v) => { location.hash = `#verfahren=${v}&t=1000000`; }, v);
        await page.waitForFunction((v) => zeitleiste.stand.verfahren === v, v);
        const events = timelineOf(traceJs, v, START);
        expect(check(events), `procedure ${v}: the note's claim does not hold for the run`);
        const note = await page.locator('#zl-zaehler-hinweis').textContent();
        const line = await page.locator('#zl-zaehler').textContent();
        const swaps = events.filter((e) => e.swap).length, compares = events.filter((e) => e.compare).length;
        expectEqual(line, `Vergleiche: ${compares} · ${v === 3 ? 'Verschiebungen' : 'Vertauschungen'}: ${swaps}`, `procedure ${v}: the counters`);
        expect(v !== 2 || note.includes('9 Vergleiche mehr als die 45'), `Auswählen Sort's note: ${note}`);
        expect(v !== 3 || note.includes('Verschiebung'), `Einfügen Sort's note: ${note}`);
        expect(v !== 0 || note.includes('neun Nachbarpaare'), `Tausch Sort's note: ${note}`);
      }
      expectEqual(await axeViolations(page), [], 'axe with the note');
      expect(errors.length === 0, `page errors: ${errors.join('; ')}`);
    } finally {
      await context.close();
    }
  },

  // "Link kopieren": the clipboard holds the page's address at the moment
  // shown, with procedure, row, time and the Vorhersage, without the
  // counters; the page says so; the link opens that moment again.
  async linkKopieren(unused, browser) {
    const { context, page, errors } = await openAt(browser, zeitleiste, SIZES[1],
                                                   '#verfahren=4&reihe=35,33,30,25,24,20,18,18,12,10&t=12345&vorhersage=1');
    try {
      await context.grantPermissions(['clipboard-read', 'clipboard-write']);
      await page.getByRole('button', { name: 'Link kopieren' }).click();
      await page.waitForFunction(() => document.getElementById('zl-link-meldung').textContent !== '');
      const copied = await page.evaluate(() => navigator.clipboard.readText());
      const base = pageUrl(zeitleiste);
      const shown = await page.evaluate(() => Number(document.getElementById('zl-zeit').value));
      expectEqual(copied, `${base}#verfahren=4&reihe=35,33,30,25,24,20,18,18,12,10&t=${shown}&vorhersage=1`, 'the link');
      expectEqual(await page.locator('#zl-link-meldung').textContent(), `Link kopiert: ${copied}`, 'the message');
      await page.goto('about:blank');
      await page.goto(copied);
      await page.waitForFunction(() => document.body.dataset.bereit === '1', null, { timeout: 10000 });
      expectEqual(await page.evaluate(() => [zeitleiste.stand.verfahren, zeitleiste.stand.zeit, document.getElementById('zl-vorhersage').checked]),
                  [4, shown, true], 'the link opens the moment');
      expect(errors.length === 0, `page errors: ${errors.join('; ')}`);
    } finally {
      await context.close();
    }
  },

  // Vergleich at 1920 x 1080 and 1280 x 720: both pictures titled with
  // their procedure, at the same scale and height, their counters at the
  // same height, nothing of the second cut off in its frame, each end said
  // once; at the later end a table of both with the trace driver's totals.
  async vergleich(unused, browser) {
    const ABSTEIGEND = ['35', '33', '30', '25', '24', '20', '18', '18', '12', '10'];
    for (const [name, width, height] of [['1920x1080', 1920, 1080], ['1280x720', 1280, 720]]) {
      const { context, page, errors } = await openAt(browser, zeitleiste, [name, width, height, 1, false],
                                                     `#verfahren=4&reihe=${ABSTEIGEND.join(',')}&t=0&vergleich=3`);
      try {
        const quick = timelineOf(traceJs, 4, ABSTEIGEND), einf = timelineOf(traceJs, 3, ABSTEIGEND);
        const endOf = (ev) => ev.filter((e) => e.run === 'end' && e.depth === 1)[0].t;
        const later = Math.max(endOf(quick), endOf(einf));
        await page.waitForFunction((e) => Number(document.getElementById('zl-zeit').max) === e, later, { timeout: 10000 });
        const frame = page.frames().find((f) => f.url().includes('bild=1'));
        await frame.waitForFunction(() => document.body.dataset.bereit === '1');
        await settle(page);
        const left = await page.evaluate(() => {
          const w = document.querySelector('#gd-root .gd-window').getBoundingClientRect();
          return { top: w.top, width: w.width, zaehler: document.getElementById('zl-zaehler').getBoundingClientRect().top,
                   titel: document.getElementById('zl-erstes-titel').textContent };
        });
        const box = await page.locator('#zl-vergleich-bild').boundingBox();
        const right = await frame.evaluate(() => {
          const w = document.querySelector('#gd-root .gd-window').getBoundingClientRect();
          return { top: w.top, width: w.width, zaehler: document.getElementById('zl-zaehler').getBoundingClientRect().top,
                   cut: document.documentElement.scrollHeight > innerHeight || document.documentElement.scrollWidth > innerWidth };
        });
        const at = `${name}: ${JSON.stringify([left, right, box])}`;
        expectEqual([left.titel, await page.locator('#zl-vergleich-titel').textContent()], ['Quick Sort', 'Einfügen Sort'], `${name}: the titles`);
        expect(Math.abs(left.top - (box.y + right.top)) <= 1, `${at}: the pictures out of line`);
        expect(Math.abs(left.width - right.width) <= 1, `${at}: the pictures at other scales`);
        expect(Math.abs(left.zaehler - (box.y + right.zaehler)) <= 2, `${at}: the counters at other heights`);
        expect(!right.cut, `${at}: the second picture's frame cuts it off`);
        // Each end once on the screen.
        const text = await page.evaluate(() => document.body.innerText) + await frame.evaluate(() => document.body.innerText);
        for (const n of ['Quick Sort', 'Einfügen Sort'])
          expectEqual(text.split(`${n} endet nach`).length - 1, 1, `${name}: how often the end of ${n} is said`);
        expect(await page.locator('#zl-vergleich-summe').isHidden(), `${name}: the table before the end`);
        await page.evaluate((t) => zeitleiste.zeige(t), later);
        const rows = await page.locator('#zl-vergleich-summe tbody tr').evaluateAll((trs) => trs.map((tr) => [...tr.children].map((c) => c.textContent)));
        const sec = (ms) => (ms / 1000).toFixed(1).replace('.', ',') + ' s';
        const n = (ev, k) => ev.filter((e) => e[k]).length;
        expectEqual(rows, [['Quick Sort', String(n(quick, 'compare')), `${n(quick, 'swap')} Vertauschungen`, sec(endOf(quick))],
                           ['Einfügen Sort', String(n(einf, 'compare')), `${n(einf, 'swap')} Verschiebungen`, sec(endOf(einf))]],
                    `${name}: the table of both`);
        expectEqual(await axeViolations(page), [], `${name}: axe with the table`);
        await page.screenshot({ path: `/tmp/klassenzimmer-vergleich-${width}x${height}.png` });
        expect(errors.length === 0, `${name}: page errors: ${errors.join('; ')}`);
      } finally {
        await context.close();
      }
    }
  },

  // "Augenblick drucken" as Chromium prints it to PDF: one page with the
  // moment shown (a Quick Sort moment with the pivot aqua), its line under
  // the picture and its counters as the page says them, no control of the
  // page; drawn back with pdftoppm, the pointers' red and lime, the pivot's
  // aqua and the cards' grey edges are on the paper. The browser's own
  // printing afterwards gives the worksheet again.
  async augenblickDrucken(unused, browser) {
    const { context, page, errors } = await openAt(browser, zeitleiste, SIZES[1], `#verfahren=4&reihe=${START.join(',')}&t=0`);
    const scratch = mkdtempSync(join(tmpdir(), 'gd-augenblick-'));
    try {
      const shown = await page.evaluate(() => {
        const aqua = () => [...document.querySelectorAll('#gd-root .gd-client > .gd-panel')]
          .some((p) => getComputedStyle(p).backgroundColor === 'rgb(0, 255, 255)');
        for (const m of zeitleiste.stand.leiste.moments) { zeitleiste.zeige(m); if (m > 3000 && aqua()) return m; }
        return -1;
      });
      expect(shown > 0, 'no moment with an aqua pivot');
      await page.evaluate(() => { window.gedruckt = 0; window.print = () => { window.gedruckt++; }; });
      await page.getByRole('button', { name: 'Augenblick drucken' }).click();
      await page.waitForFunction(() => window.gedruckt === 1, null, { timeout: 5000 });
      const said = await page.evaluate(() => ['zl-satz', 'zl-zaehler', 'zl-anzeige'].map((id) => document.getElementById(id).textContent));
      const pdf = join(scratch, 'augenblick.pdf');
      await page.pdf({ path: pdf, preferCSSPageSize: true });
      const info = spawnSync('pdfinfo', [pdf], { encoding: 'utf8' }).stdout;
      expect(/Pages:\s+1\n/.test(info), `pages: ${info}`);
      const flat = (t) => t.replace(/\s+/g, ' ').trim();
      const text = flat(spawnSync('pdftotext', [pdf, '-'], { encoding: 'utf8' }).stdout);
      expect(text.startsWith(`Quick Sort: ${said[2]}`), `the title: ${text.slice(0, 80)}`);
      const link = await page.evaluate(() => location.href.replace(/&vergleiche=.*$/, ''));
      // pdftotext joins a line that ends in a hyphen to the next without
      // it, and a long address may break after the one in "build-web".
      const bare = (t) => t.replace(/[\s-]+/g, '');
      for (const line of [said[0], said[1], `Startreihe: ${START.join(' ')}`, `Link: ${link}`])
        expect(bare(text).includes(bare(line)), `"${line}" is not on the paper: ${text}`);
      for (const control of ['Abspielen', 'Link kopieren', 'Augenblick drucken', 'Arbeitsblatt', 'Lösung', 'Vorhersage'])
        expect(!text.includes(control), `"${control}" printed`);
      // The page drawn at 150 dpi, as PPM (P6, 8 bits a sample).
      spawnSync('pdftoppm', ['-r', '150', '-f', '1', '-l', '1', pdf, join(scratch, 'seite')]);
      spawnSync('pdftoppm', ['-r', '60', '-png', pdf, '/tmp/klassenzimmer-augenblick']);
      const ppm = readFileSync(join(scratch, 'seite-1.ppm'));
      const head = ppm.toString('latin1', 0, 30).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
      expect(head, 'not a PPM');
      const px = ppm.subarray(head[0].length);
      const count = { red: 0, lime: 0, aqua: 0, edge: 0 };
      for (let i = 0; i + 2 < px.length; i += 3) {
        const [r, g, b] = [px[i], px[i + 1], px[i + 2]];
        if (r > 220 && g < 40 && b < 40) count.red++;
        else if (r < 40 && g > 220 && b < 40) count.lime++;
        else if (r < 40 && g > 220 && b > 220) count.aqua++;
        else if (Math.abs(r - 160) <= 8 && Math.abs(g - 160) <= 8 && Math.abs(b - 160) <= 8) count.edge++;
      }
      // A pointer is 17 x 33 of the window's pixels, a card 48 x 48; the
      // picture is printed about 2.6 times as large as drawn at 150 dpi.
      expect(count.red > 500 && count.lime > 500 && count.aqua > 2000 && count.edge > 1000,
             `the colours on paper: ${JSON.stringify(count)}`);
      // The browser's own printing gives the worksheet.
      await page.evaluate(() => dispatchEvent(new Event('afterprint')));
      await page.pdf({ path: pdf, preferCSSPageSize: true });
      const blatt = flat(spawnSync('pdftotext', [pdf, '-'], { encoding: 'utf8' }).stdout);
      expect(blatt.startsWith('Arbeitsblatt: Tracetabelle'), `after the moment, the menu's printing: ${blatt.slice(0, 80)}`);
      expect(errors.length === 0, `page errors: ${errors.join('; ')}`);
    } finally {
      rmSync(scratch, { recursive: true, force: true });
      await context.close();
    }
  },

  // The keyboard path from the first Tab: Tab reaches the Vorhersage check
  // box, Space ticks it (and plays nothing); Space on Abspielen clicks it,
  // on Pause clicks that; without a control in focus Space plays.
  async leertaste(unused, browser) {
    const { context, page, errors } = await openAt(browser, zeitleiste, SIZES[1]);
    try {
      await page.evaluate(() => document.activeElement && document.activeElement.blur());
      let n = 0;
      for (; n < 60 && (await page.evaluate(() => document.activeElement.id)) !== 'zl-vorhersage'; n++) await page.keyboard.press('Tab');
      expect(n < 60, 'Tab never reaches the Vorhersage check box');
      await page.keyboard.press('Space');
      await settle(page);
      expectEqual(await page.evaluate(() => [document.getElementById('zl-vorhersage').checked, zeitleiste.stand.spielt]),
                  [true, false], 'Space on the check box: ticked, not playing');
      await page.keyboard.press('Space');
      expectEqual(await page.locator('#zl-vorhersage').isChecked(), false, 'Space again unticks it');
      await page.locator('#zl-abspielen').focus();
      await page.keyboard.press('Space');
      expectEqual(await page.evaluate(() => zeitleiste.stand.spielt), true, 'Space on Abspielen plays');
      await page.keyboard.press('Space');
      expectEqual(await page.evaluate(() => zeitleiste.stand.spielt), true, 'Space on Abspielen again does not pause');
      await page.locator('#zl-pause').focus();
      await page.keyboard.press('Space');
      expectEqual(await page.evaluate(() => zeitleiste.stand.spielt), false, 'Space on Pause pauses');
      await page.evaluate(() => document.activeElement.blur());
      await page.keyboard.press('Space');
      expectEqual(await page.evaluate(() => zeitleiste.stand.spielt), true, 'Space with no control in focus plays');
      expect(errors.length === 0, `page errors: ${errors.join('; ')}`);
    } finally {
      await context.close();
    }
  },
};

const browser = await launch();
const started = Date.now();
// Each test opens its own pages at its sizes.
const failed = await runTests(browser, tests, only, async () => ({ context: { close: async () => {} }, page: null, errors: [] }));
await browser.close();
console.log(`klassenzimmer: ${((Date.now() - started) / 1000).toFixed(1)} s`);
process.exitCode = failed ? 1 : 0;
