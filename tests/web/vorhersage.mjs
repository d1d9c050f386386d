// The Zeitleiste's counters and its "Vorhersage" in the system's headless
// Chromium, as a student uses them: the counters against the comparisons and
// exchanges of the trace driver's timeline at several moments; every
// question kind of every procedure answered right and wrong by keys alone,
// the right answer taken from what the trace driver's run did next; the
// score at the end. They run in a browser because the focus, the keys and
// the live regions are the browser's.
//
//   node tests/web/vorhersage.mjs build-web [name...]
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { axeViolations, launch, pageUrl, runTests, expect, expectEqual } from './browser.mjs';
import { answer as answerBy, count, nextQuestion, sliderValue, timeline as timelineOf } from './fragen.mjs';

const dir = process.argv[2] || 'build-web';
const only = process.argv.slice(3);
const html = join(dir, 'zeitleiste.html');
const traceJs = join(dir, 'grafische_darstellung_trace.js');
const START = ['25', '10', '18', '30', '24', '12', '35', '33', '18', '20'];
const ABSTEIGEND = ['35', '33', '30', '25', '24', '20', '18', '18', '12', '10'];
const GLEICH = START.map(() => '25');

async function open(browser, hash = '') {
  const context = await browser.newContext({ viewport: { width: 720, height: 900 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(pageUrl(html) + hash);
  await page.waitForFunction(() => document.body.dataset.bereit === '1', null, { timeout: 10000 });
  return { context, page, errors };
}
async function goTo(page, hash) {
  await page.evaluate((h) => new Promise((done) => {
    if (location.hash === h) { done(); return; }
    window.addEventListener('hashchange', () => done(), { once: true });
    location.hash = h;
  }), hash);
}

const timeline = (v, row) => timelineOf(traceJs, v, row);
const answer = (page, v, row, right) => answerBy(traceJs, page, v, row, right);
// A whole Vorhersage by keys: Space plays, each question answered by keys,
// right and wrong in turn; the score at the end and every verdict checked.
async function whole(page, v, row, extra = '', pattern = [true, false]) {
  await goTo(page, `#verfahren=${v}&reihe=${row.join(',')}&t=0&vorhersage=1${extra}`);
  await page.locator('#zl-tempo').selectOption('16');
  await page.locator('#zl-abspielen').focus();
  await page.keyboard.press('Space');
  const kinds = new Set();
  let asked = 0, right = 0;
  for (let text; (text = await nextQuestion(page)) !== null;) {
    const a = await answer(page, v, row, pattern[asked % pattern.length]);
    // Read where it is seen: at tempo 16 the next question, a few
    // milliseconds on, clears it.
    const verdict = await (await page.waitForFunction(() => document.getElementById('zl-urteil').textContent || null)).jsonValue();
    expect(verdict.startsWith(a.right ? 'Richtig: ' : 'Falsch: '), `${text} answered ${a.right}: ${verdict}`);
    asked++;
    if (a.right) right++;
    kinds.add(a.kind);
  }
  expectEqual(await page.locator('#zl-punkte').textContent(), `${right} von ${asked} richtig`, `procedure ${v}: score`);
  return { kinds: [...kinds].sort(), asked, right };
}

const tests = {
  // The counters up to a moment equal the comparisons and the exchanges of
  // the trace driver's timeline up to it, in the line under the picture, in
  // the address and in the slider's text; stepping back counts back.
  async zaehlerWieZeitleiste(page) {
    const cases = [
      // procedure, row, moments (ms)
      [4, ABSTEIGEND, [0, 1001, 12345, 30500, 1e9]],
      [1, START, [0, 7777, 60000, 1e9]],
      [3, START, [1500, 14999, 1e9]],
      [2, GLEICH, [9000, 1e9]],
      [0, START, [2500, 100000, 1e9]],
    ];
    for (const [v, row, moments] of cases) {
      const events = timeline(v, row);
      const end = events.filter((e) => e.run === 'end' && e.depth === 1)[0].t;
      for (const t of moments) {
        await goTo(page, `#verfahren=${v}&reihe=${row.join(',')}&t=${t}`);
        const at = Math.min(t, end);
        const c = count(events, 'compare', at), x = count(events, 'swap', at);
        const what = `procedure ${v} at ${t}`;
        // Einfügen Sort moves its cards: its exchanges are shifts.
        const wort = v === 3 ? 'Verschiebungen' : 'Vertauschungen';
        expectEqual(await page.locator('#zl-zaehler').textContent(), `Vergleiche: ${c} · ${wort}: ${x}`, what);
        expect((await page.evaluate(() => location.hash)).includes(`&vergleiche=${c}&vertauschungen=${x}`),
               `${what}: the address`);
        expect((await page.locator('#zl-zeit').getAttribute('aria-valuetext'))
          .endsWith(`, Vergleiche: ${c}, ${wort}: ${x}`), `${what}: the slider's text`);
      }
      // One step back from a comparison counts it back.
      const c = events.filter((e) => e.compare)[3].t;
      await goTo(page, `#verfahren=${v}&reihe=${row.join(',')}&t=${c}`);
      await page.getByRole('button', { name: 'Schritt zurück' }).click();
      const t = await sliderValue(page);
      expect(count(events, 'compare', t) < count(events, 'compare', c), `procedure ${v}: the step back passes a comparison`);
      expectEqual(await page.locator('#zl-zaehler').textContent(),
                  `Vergleiche: ${count(events, 'compare', t)} · ${v === 3 ? 'Verschiebungen' : 'Vertauschungen'}: ${count(events, 'swap', t)}`,
                  `procedure ${v}: one step back from ${c} to ${t}`);
    }
  },

  // Every procedure once by keys alone, right and wrong in turn; every
  // question kind of each procedure appears, and the score counts.
  async ganzeVorhersage(page) {
    const cases = [
      // procedure, row, the question kinds it must ask
      [0, START, ['tausch']],
      [1, START, ['tausch']],
      [2, START, ['kleinste']],
      [3, START, ['einfuegen']],
      [4, START, ['pivot', 'quick']],
    ];
    for (const [v, row, kinds] of cases) {
      const r = await whole(page, v, row);
      console.log(`     procedure ${v}: ${r.asked} questions (${r.kinds.join(', ')}), ${r.right} right`);
      expectEqual(r.kinds, kinds, `procedure ${v}: the question kinds`);
      expect(r.asked > r.right && r.right > 0, `procedure ${v}: answered right and wrong`);
    }
  },

  // Rows with equal captions: the verdict names the card the procedure
  // takes. "jede Entscheidung" asks at every decision.
  async gleicheZahlen(page) {
    const row = ['18', '25', '18', '30', '18', '12', '35', '12', '18', '20'];
    for (const v of [1, 2, 3, 4]) {
      const r = await whole(page, v, row, '&fragen=jede', [false, true]);
      expect(r.asked > 0 && r.right < r.asked, `procedure ${v}: answered on equal captions`);
    }
    // Every card equal: nothing is exchanged, Auswählen Sort takes the
    // rightmost; a wrong pick of an equal card is told so.
    await goTo(page, `#verfahren=2&reihe=${GLEICH.join(',')}&t=0&vorhersage=1`);
    await page.locator('#zl-tempo').selectOption('16');
    await page.locator('#zl-abspielen').click();
    const text = await nextQuestion(page);
    expectEqual(text, 'Welche Karte ist die kleinste ab Platz 1?', 'the first question on equal cards');
    await page.keyboard.press('1');
    expectEqual(await page.locator('#zl-urteil').textContent(),
                'Falsch: 25 auf Platz 1 ist auch die kleinste, aber bei gleichen Zahlen nimmt Auswählen Sort die ' +
                'rechte, auf Platz 10.', 'the verdict on an equal card');
  },

  // The switch in the address; the cards as buttons named by caption and
  // place; the question in the polite live region; from the stop to the
  // question shown well within a frame.
  async frageUndKarten(page) {
    await goTo(page, `#verfahren=4&reihe=${ABSTEIGEND.join(',')}&t=0&vorhersage=1`);
    expect(await page.getByRole('checkbox', { name: 'Vorhersage' }).isChecked(), '&vorhersage=1 switches it on');
    expectEqual(await page.locator('#zl-frage-text').getAttribute('aria-live'), 'polite', 'the question is polite');
    await page.locator('#zl-tempo').selectOption('16');
    await page.keyboard.press('Space');
    await nextQuestion(page);
    const names = await page.getByRole('button', { name: /^Karte \d\d auf Platz \d+$/ }).evaluateAll((els) =>
      els.map((e) => e.getAttribute('aria-label')));
    expectEqual(names.length, 10, 'ten cards are buttons');
    expect(names.includes('Karte 35 auf Platz 1') && names.includes('Karte 10 auf Platz 10'), `names: ${names}`);
    // A toolbar named by the question: a screen reader hands it the arrows and digits.
    expectEqual(await page.getByRole('toolbar', { name: /^Welche zwei Karten tauschen/ })
      .getByRole('button', { name: /^Karte / }).count(), 10, 'the cards in a toolbar named by the question');
    expectEqual(await axeViolations(page), [], 'axe-core: a question on the cards');
    // Arrows move among the cards and do not step the run.
    const t = await sliderValue(page);
    await page.keyboard.press('ArrowRight');
    expectEqual(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Karte 33 auf Platz 2',
                'ArrowRight on a card');
    expectEqual(await sliderValue(page), t, 'the arrow did not step');
    // Enter picks the focused card; Escape-free: the second pick answers.
    await page.keyboard.press('Enter');
    expectEqual(await page.getByRole('button', { name: 'Karte 33 auf Platz 2' }).getAttribute('aria-pressed'), 'true',
                'the first pick is pressed');
    await page.keyboard.press('0');
    expect((await page.locator('#zl-urteil').textContent()).startsWith('Falsch: 35 auf Platz 1 und 10 auf Platz 10'),
           await page.locator('#zl-urteil').textContent());
    expectEqual(await page.getByRole('button', { name: /^Karte / }).count(), 0, 'after the answer the cards are no buttons');
    expectEqual(await page.getByRole('toolbar').count(), 0, 'after the answer no toolbar');
    expect((await page.evaluate(() => location.hash)).includes('&vorhersage=1'), 'the address keeps the switch');
    const ms = await page.evaluate(() => zeitleiste.vorhersage.messung);
    console.log(`     from the stop to the question shown: ${ms.map((x) => x.toFixed(1)).join(', ')} ms`);
    const urteil = await page.evaluate(() => zeitleiste.vorhersage.urteilMessung);
    console.log(`     from the answer to the verdict shown: ${urteil.map((x) => x.toFixed(1)).join(', ')} ms`);
  },

  // "Nochmal" asks the same questions again from the start with the score
  // reset; "Neue Reihe" takes another row.
  async nochmalUndNeu(page) {
    const first = await whole(page, 3, START, '', [true]);
    await page.getByRole('button', { name: 'Nochmal' }).click();
    expectEqual(await page.locator('#zl-ergebnis').isHidden(), true, 'the score goes away');
    let asked = 0, right = 0;
    while ((await nextQuestion(page)) !== null) {
      asked++;
      if ((await answer(page, 3, START, false)).right) right++;
    }
    expectEqual(asked, first.asked, 'Nochmal asks as many questions');
    expect(right < asked, 'answered wrong after Nochmal');
    expectEqual(await page.locator('#zl-punkte').textContent(), `${right} von ${asked} richtig`, 'the score after Nochmal');
    await page.getByRole('button', { name: 'Neue Reihe' }).click();
    expectEqual(await page.locator('#zl-ergebnis').isHidden(), true, 'the score goes away for a new row');
    const row = await page.locator('#zl-reihe').inputValue();
    expect(/^(\d\d,){9}\d\d$/.test(row), `a new row: ${row}`);
  },

  // Vergleich: the second procedure on the same row in a second picture
  // under the same slider, each with its counters and its end; the slider
  // reaches the later end.
  async vergleich(page) {
    await goTo(page, `#verfahren=4&reihe=${ABSTEIGEND.join(',')}&t=0&vergleich=0`);
    const quick = timeline(4, ABSTEIGEND), tausch = timeline(0, ABSTEIGEND);
    const endOf = (events) => events.filter((e) => e.run === 'end' && e.depth === 1)[0].t;
    const later = Math.max(endOf(quick), endOf(tausch));
    await page.waitForFunction((e) => Number(document.getElementById('zl-zeit').max) === e, later, { timeout: 10000 });
    const frame = page.frames().find((f) => f.url().includes('bild=1'));
    expect(frame && frame.url().includes('verfahren=0'), 'the second picture shows Tausch Sort');
    expect((await page.locator('#zl-ende').textContent()).startsWith('Quick Sort endet nach '), 'the end of the first');
    expect((await page.locator('#zl-vergleich-ende').textContent()).startsWith('Tausch Sort endet nach '),
           'the end of the second');
    for (const t of [12345, endOf(quick) + 5000, later]) {
      await page.locator('#zl-zeit').evaluate((e, v) => {
        e.value = String(v);
        e.dispatchEvent(new Event('input'));
      }, t);
      const want = (events) => `Vergleiche: ${count(events, 'compare', t)} · Vertauschungen: ${count(events, 'swap', t)}`;
      expectEqual(await page.locator('#zl-zaehler').textContent(), want(quick), `Quick Sort at ${t}`);
      await frame.waitForFunction((w) => document.getElementById('zl-zaehler').textContent === w, want(tausch),
                                  { timeout: 3000 }).catch(() => {});
      expectEqual(await frame.locator('#zl-zaehler').textContent(), want(tausch), `Tausch Sort at ${t}`);
    }
    expect((await page.evaluate(() => location.hash)).includes('&vergleich=0'), 'the address keeps the Vergleich');
    // A wide screen shows the two pictures side by side, each window whole
    // within its half; a narrow one shows them one above the other; nothing
    // scrolls sideways. Without a Vergleich the picture has the width again.
    const boxes = () => page.evaluate(() => {
      const r = (e) => { const b = e.getBoundingClientRect(); return { left: b.left, right: b.right, top: b.top, bottom: b.bottom }; };
      return { first: r(document.querySelector('#gd-root .gd-window')), second: r(document.getElementById('zl-vergleich-bild')),
               sideways: document.scrollingElement.scrollWidth > innerWidth };
    });
    for (const [width, height, beside] of [[1280, 800, true], [1100, 800, true], [1024, 768, false], [375, 667, false]]) {
      await page.setViewportSize({ width, height });
      await page.waitForTimeout(100);
      const { first, second, sideways } = await boxes();
      const what = `${width}×${height}: picture ${JSON.stringify(first)}, Vergleich ${JSON.stringify(second)}`;
      expect(!sideways, `${what}: the page scrolls sideways`);
      if (beside) {
        expect(first.left >= 0 && first.right <= second.left && second.right <= width, `${what}: not side by side`);
        expect(second.top < first.bottom, `${what}: the second picture below the first`);
        expectEqual(await axeViolations(page), [], `axe-core: ${width}×${height}, side by side`);
      } else {
        expect(second.top >= first.bottom && first.right <= width, `${what}: not one above the other`);
      }
    }
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.getByRole('combobox', { name: 'Vergleich mit' }).selectOption({ label: 'keinem' });
    await page.waitForTimeout(100);
    const alone = await page.evaluate(() => document.querySelector('#gd-root .gd-window').getBoundingClientRect().width);
    // Alone again the picture takes its room: at least as drawn, larger in quarter steps.
    const steps = alone / 632 * 4;
    expect(alone >= 631.5 && Math.abs(steps - Math.round(steps)) < 0.01, `the picture alone at 1280 px: its width ${alone}`);
    await page.getByRole('combobox', { name: 'Vergleich mit' }).selectOption({ label: 'Tausch Sort' });
    // The two longest runs' timelines, computed in the page.
    const ms = await page.evaluate((row) => {
      const t0 = performance.now();
      for (const v of [0, 1]) {
        Module.ccall('zl_rechne', 'number', ['number', 'string'], [v, row]);
        JSON.parse(Module.UTF8ToString(Module._zl_leiste()));
      }
      return performance.now() - t0;
    }, ABSTEIGEND.join(','));
    console.log(`     the timelines of Tausch Sort and Bubble Sort on the descending row: ${ms.toFixed(0)} ms`);
  },

  // Every question of the run counts: a question passed by each way a
  // student can pass it counts as not answered and is said, and is not
  // asked again; every other one answered right.
  async ueberspringen(page) {
    const playing = () => page.evaluate(() => zeitleiste.stand.spielt);
    const later = async (ms) => (await sliderValue(page)) + ms;
    const WAYS = {
      'Abspielen': () => page.locator('#zl-abspielen').click(),
      'Schritt vor': () => page.locator('#zl-vor').click(),
      'Pfeil nach rechts nach einem Klick auf die Überschrift': async () => {
        await page.locator('h1').click();
        await page.keyboard.press('ArrowRight');
      },
      'Zeit gezogen': async () => {
        const t = await later(2000);
        await page.locator('#zl-zeit').evaluate((e, v) => { e.value = String(v); e.dispatchEvent(new Event('input')); }, t);
      },
      'Fragen auf jede und zurück': async () => {
        await page.locator('#zl-fragen').selectOption('jede');
        await page.locator('#zl-fragen').selectOption('einige');
      },
      'Adresse': async () => goTo(page, (await page.evaluate(() => location.hash)).replace(/&t=\d+/, `&t=${await later(2000)}`)),
    };
    for (const [way, act] of Object.entries(WAYS)) {
      await goTo(page, `#verfahren=3&reihe=${START.join(',')}&t=0&vorhersage=1`);
      await page.locator('#zl-tempo').selectOption('16');
      await page.locator('#zl-abspielen').click();
      for (let n = 0; (await nextQuestion(page)) !== null; n++) {
        if (n !== 1) { await answer(page, 3, START, true); continue; }
        const stop = await sliderValue(page);
        await act();
        if (!(await playing()) && (await page.locator('#zl-frage').isHidden())) await page.locator('#zl-abspielen').click();
        await page.waitForFunction((t) => Number(document.getElementById('zl-zeit').value) > t, stop, { timeout: 5000 })
          .catch(() => {});
        expect((await sliderValue(page)) > stop, `${way}: the replay goes on past the question at ${stop} ms`);
      }
      expectEqual(await page.locator('#zl-punkte').textContent(), '8 von 9 richtig, 1 übersprungen', way);
    }
    // A question passed is not asked again when the slider goes back
    // before it: its answer has been seen.
    await goTo(page, `#verfahren=2&reihe=${START.join(',')}&t=0&vorhersage=1`);
    await page.locator('#zl-abspielen').click();
    const passed = await nextQuestion(page);
    const stop = await sliderValue(page);
    await page.locator('#zl-vor').click();
    await page.locator('#zl-zeit').evaluate((e, v) => { e.value = String(v); e.dispatchEvent(new Event('input')); }, stop - 500);
    await page.locator('#zl-tempo').selectOption('16');
    await page.locator('#zl-abspielen').click();
    const next = await nextQuestion(page);
    expect(next !== passed && (await sliderValue(page)) > stop, `after going back: ${next} at ${await sliderValue(page)} ms`);
    // An address at a new run's end: nothing answered, all passed.
    await goTo(page, `#verfahren=2&reihe=${START.join(',')}&t=0`);
    await goTo(page, `#verfahren=3&reihe=${START.join(',')}&t=999999&vorhersage=1`);
    await page.locator('#zl-ergebnis').waitFor({ state: 'visible', timeout: 5000 });
    expectEqual(await page.locator('#zl-punkte').textContent(), '0 von 9 richtig, 9 übersprungen', 'the address at the end');
  },

  // A held key answers one question: its repeats answer none.
  async gehalteneTaste(page) {
    await goTo(page, `#verfahren=3&reihe=${START.join(',')}&t=0&vorhersage=1&fragen=jede`);
    await page.locator('#zl-tempo').selectOption('16');
    await page.locator('#zl-abspielen').click();
    const first = await nextQuestion(page);
    // Held for 2 s: the browser repeats it about every 33 ms.
    for (let i = 0; i < 60; i++) {
      await page.keyboard.down('1');
      await page.waitForTimeout(33);
    }
    await page.keyboard.up('1');
    const open = await nextQuestion(page);
    expect(open !== null && open !== first, `the next question waits for its answer: ${open}`);
    await page.locator('#zl-zeit').focus();
    await page.keyboard.press('End');
    expectEqual(await page.locator('#zl-punkte').textContent(), '1 von 9 richtig, 8 übersprungen', 'one answer of a held key');
  },

  // With a Vergleich, longer or shorter: the result comes at the asked
  // run's own end, each end sentence is its run's own, and the GIF of the
  // asked run is as long as that run and its hold.
  async vergleichEnde(page) {
    const endOf = (events) => events.filter((e) => e.run === 'end' && e.depth === 1)[0].t;
    const NAMES = ['Tausch Sort', 'Bubble Sort', 'Auswählen Sort', 'Einfügen Sort', 'Quick Sort'];
    const text = (ms) => `${(ms / 1000).toFixed(1).replace('.', ',')} s`;
    const tmp = mkdtempSync(join(tmpdir(), 'zl-vergleich-'));
    try {
      for (const [v, mit] of [[3, 0], [4, 3]]) {
        const own = endOf(timeline(v, START)), other = endOf(timeline(mit, START));
        const what = `${NAMES[v]} with ${NAMES[mit]}`;
        console.log(`     ${what}: own end ${own} ms, the other ${other} ms`);
        await goTo(page, `#verfahren=${v}&reihe=${START.join(',')}&t=0&vorhersage=1&vergleich=${mit}`);
        await page.waitForFunction((e) => Number(document.getElementById('zl-zeit').max) === e, Math.max(own, other),
                                   { timeout: 10000 });
        expectEqual(await page.locator('#zl-ende').textContent(), `${NAMES[v]} endet nach ${text(own)}.`, what);
        const second = await (await page.waitForFunction(() => document.getElementById('zl-vergleich-ende').textContent || null,
                                                         null, { timeout: 10000 })).jsonValue();
        expectEqual(second, `${NAMES[mit]} endet nach ${text(other)}.`, what);
        await page.locator('#zl-tempo').selectOption('16');
        await page.locator('#zl-abspielen').click();
        while ((await nextQuestion(page)) !== null) await answer(page, v, START, true);
        const at = await sliderValue(page);
        expect(at >= own && at < own + 2000, `${what}: the result at ${at} ms, the run ends at ${own}`);
        expect(/^\d+ von \d+ richtig$/.test(await page.locator('#zl-punkte').textContent()), `${what}: all answered`);
        await page.locator('#zl-pause').click();
        await page.locator('#zl-tempo').selectOption('1');
        const [download] = await Promise.all([page.waitForEvent('download', { timeout: 60000 }),
                                              page.getByRole('button', { name: 'Als GIF speichern' }).click()]);
        const file = join(tmp, `${v}.gif`);
        await download.saveAs(file);
        const py = spawnSync('/usr/bin/python3', ['-c', `
import sys
from PIL import Image
im = Image.open(sys.argv[1]); total = 0
while True:
    total += im.info.get('duration', 0)
    try: im.seek(im.tell() + 1)
    except EOFError: break
print(total)`, file]);
        const ms = Number(py.stdout.toString());
        expect(Math.abs(ms - (own + 3000)) <= 0.01 * (own + 3000), `${what}: the GIF takes ${ms} ms, the run ${own} ms and 3 s`);
      }
    } finally {
      rmSync(tmp, { recursive: true, force: true });
    }
  },

  // A new address while playing is applied, not overwritten by the old one.
  async adresseBeimSpielen(page) {
    await goTo(page, '#verfahren=0');
    await page.locator('#zl-abspielen').click();
    await page.waitForTimeout(300);
    const ziel = '#verfahren=4&reihe=35,33,30,25,24,20,18,18,12,10&t=8922';
    await goTo(page, ziel);
    await page.waitForTimeout(300);
    expectEqual(await page.locator('#zl-verfahren').inputValue(), '4', 'the procedure of the address');
    expectEqual(await page.locator('#zl-reihe').inputValue(), '35,33,30,25,24,20,18,18,12,10', 'the row of the address');
    expectEqual(await sliderValue(page), 8922, 'the moment of the address');
    expect((await page.evaluate(() => location.hash)).startsWith(ziel + '&'), 'the address stays the new one');
  },
};

const browser = await launch();
const failed = await runTests(browser, tests, only, () => open(browser));
await browser.close();
console.log(failed ? `vorhersage: ${failed} failed` : 'vorhersage: all passed');
process.exit(failed ? 1 : 0);
