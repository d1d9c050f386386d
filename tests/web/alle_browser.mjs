// Both pages in each engine a school's tablets and laptops have (Chromium,
// Firefox, WebKit), through one driver layer (motoren.mjs): the same checks,
// unchanged, in each. The engines run side by side, each its checks one
// after the other. Where the page must do what the program does, the trace
// driver for node says what that is.
//
//   node tests/web/alle_browser.mjs build-web [engine...] [check...]
import { test } from 'node:test';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { expect, expectEqual, pageUrl } from './browser.mjs';
import { answer, count, timeline as reportsTimeline } from './fragen.mjs';
import { playRun, timeline as runTimeline } from './lauf.mjs';
import { ENGINES, startEngine } from './motoren.mjs';

const dir = process.argv[2] || 'build-web';
const asked = process.argv.slice(3);
const engines = asked.some((a) => ENGINES.includes(a)) ? asked.filter((a) => ENGINES.includes(a)) : ENGINES;
const only = asked.filter((a) => !ENGINES.includes(a));
const program = pageUrl(join(dir, 'grafische_darstellung.html'));
const zeitleiste = pageUrl(join(dir, 'zeitleiste.html'));
const traceJs = join(dir, 'grafische_darstellung_trace.js');
const ITEMS = ['Tausch Sort', 'Bubble Sort', 'Auswählen Sort', 'Einfügen Sort', 'Quick Sort'];
const START = ['25', '10', '18', '30', '24', '12', '35', '33', '18', '20'];
const LEFTS = [28, 86, 145, 203, 262, 320, 379, 437, 496, 554];
const TITLE = 'Mirelo  ;  Grafische Darstellung von Sortierverfahren';
const DESKTOP = { width: 1024, height: 768 }, NARROW = { width: 375, height: 667 };

const timeline = (...args) => runTimeline(traceJs, ...args);
const values = (events, control, prop) => events.filter((e) => e.set === control && e.prop === prop).map((e) => e.value);

// The program page's window, read in the page.
const captions = (tab) => tab.evaluate(() => [...document.querySelectorAll('.gd-client > .gd-panel')].slice(0, 10).map((e) => e.textContent));
const checkedIndex = (tab) => tab.evaluate(() => [...document.querySelectorAll('.gd-item input')].findIndex((e) => e.checked));
const focused = (tab) => tab.evaluate(() => {
  const a = document.activeElement;
  return a ? (a.getAttribute('aria-label') || a.closest('label')?.textContent || a.textContent) : null;
});
const pointerReaches = (tab, name, left, limit = 20000) => tab.waitFor(([n, l]) => {
  const e = document.querySelector(`.gd-panel[aria-label="Zeiger ${n}"]`);
  return e && parseInt(e.style.left, 10) === l;
}, [name, left], `pointer ${name} at ${left}`, limit);
const openProgram = async (engine, viewport = { width: 680, height: 480 }) => {
  const tab = await engine.open(program, viewport);
  await tab.waitFor(() => { const w = document.querySelector('.gd-window'); return !!w && w.offsetWidth > 0; }, null, 'the window');
  return tab;
};

// The Zeitleiste's picture against the timeline replayed to a moment (as in
// zeitleiste.mjs).
const NAMES = [...LEFTS.map((l, i) => `Panel${String(i + 1).padStart(2, '0')}`), 'Panel12', 'Panel13'];
const CSS = { clBtnFace: 'rgb(240, 240, 240)', clLime: 'rgb(0, 255, 0)', clAqua: 'rgb(0, 255, 255)', clRed: 'rgb(255, 0, 0)' };
function replay(events, row, t) {
  const state = {};
  NAMES.forEach((n, i) => {
    state[n] = i < 10 ? { Caption: row[i], Left: LEFTS[i], Top: 153, Color: 'clBtnFace' }
                      : { Caption: i === 10 ? 'O' : 'X', Left: 44, Top: i === 10 ? 100 : 112, Color: i === 10 ? 'clRed' : 'clLime' };
  });
  for (const e of events) if (e.set && e.t <= t && state[e.set]) state[e.set][e.prop] = e.value;
  return NAMES.map((n) => [state[n].Caption, state[n].Left, state[n].Top, CSS[state[n].Color]]);
}
const zlPicture = (tab) => tab.evaluate(() => [...document.querySelectorAll('#gd-root .gd-client > .gd-panel')].map((e) =>
  [e.textContent, parseInt(e.style.left, 10), parseInt(e.style.top, 10), getComputedStyle(e).backgroundColor]));
const slider = (tab) => tab.evaluate(() => Number(document.getElementById('zl-zeit').value));
const openZeitleiste = async (engine, hash, viewport = DESKTOP) => {
  const tab = await engine.open(zeitleiste + hash, viewport);
  await tab.waitFor(() => document.body.dataset.bereit === '1', null, 'the Zeitleiste ready');
  return tab;
};
// What fragen.mjs asks of a page, over the driver layer.
const asPage = (tab) => ({
  evaluate: (fn) => tab.evaluate(fn),
  locator: (sel) => ({
    textContent: () => tab.evaluate((s) => document.querySelector(s).textContent, sel),
    evaluate: (fn) => tab.evaluate(`(${fn})(document.querySelector(${JSON.stringify(sel)}))`),
    evaluateAll: (fn) => tab.evaluate(`(${fn})([...document.querySelectorAll(${JSON.stringify(sel)})])`),
  }),
});

// Layout at a size: nothing scrolls sideways, the window (or the picture)
// lies within the width, scaled as a whole; each card's four bevel edges
// are drawn (each differs from the face beside it in the screenshot).
async function layout(tab, windowSel) {
  const m = await tab.evaluate((sel) => {
    const w = document.querySelector(sel), client = w.querySelector('.gd-client');
    const r = w.getBoundingClientRect(), c = client.getBoundingClientRect();
    return { scrollW: document.documentElement.scrollWidth, innerW: innerWidth, win: [r.x, r.y, r.width, r.height],
             scale: r.width / w.offsetWidth, client: [c.x, c.y],
             cards: [...client.querySelectorAll(':scope > .gd-panel')].slice(0, 10).map((e) => {
               const b = e.getBoundingClientRect();
               return [b.x, b.y, b.width, b.height];
             }) };
  }, windowSel);
  const at = `${m.innerW} px`;
  expect(m.scrollW <= m.innerW, `${at}: the page scrolls sideways (${m.scrollW} > ${m.innerW})`);
  expect(m.win[0] >= 0 && m.win[0] + m.win[2] <= m.innerW + 0.5, `${at}: the window off the screen: ${m.win}`);
  m.cards.forEach((b, i) => expect(Math.abs((b[0] - m.client[0]) / m.scale - LEFTS[i]) < 0.6,
                                   `${at}: card ${i + 1} at ${(b[0] - m.client[0]) / m.scale}`));
  const shot = await tab.screenshot();
  const px = (x, y) => { const i = (Math.round(y) * shot.width + Math.round(x)) * 4; return [shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]]; };
  const face = [240, 240, 240];
  const differs = (p) => p.some((v, k) => Math.abs(v - face[k]) > 6);
  // The pixel rows and columns the edge's scaled pixel touches.
  const edges = m.cards.map(([x, y, w, h]) => {
    const along = (from, to, f) => { for (let s = Math.ceil(from + 3); s < to - 3; s++) if (f(s)) return true; return false; };
    const row = (yy) => along(x, x + w, (s) => differs(px(s, yy)));
    const col = (xx) => along(y, y + h, (s) => differs(px(xx, s)));
    return [row(Math.floor(y)) || row(Math.floor(y + 0.5)), row(Math.floor(y + h - 0.5)), col(Math.floor(x)) || col(Math.floor(x + 0.5)),
            col(Math.floor(x + w - 0.5))].filter(Boolean).length;
  });
  expectEqual(edges, edges.map(() => 4), `${at} (scale ${m.scale.toFixed(3)}): bevel edges drawn of 4 for each card`);
  return m;
}

function gifFigures(bytes) {
  const tmp = mkdtempSync(join(tmpdir(), 'gd-gif-'));
  try {
    const file = join(tmp, 'lauf.gif');
    writeFileSync(file, bytes);
    const lib = spawnSync('giftext', [file]);
    expect(lib.status === 0, `giftext: ${lib.stderr}`);
    const libFrames = (lib.stdout.toString().match(/Image #\d+/g) || []).length;
    const py = spawnSync('/usr/bin/python3', ['-c', `
import sys
from PIL import Image
im = Image.open(sys.argv[1]); n = 0; total = 0
while True:
    total += im.info.get('duration', 0); n += 1
    im.convert('RGB')
    try: im.seek(im.tell() + 1)
    except EOFError: break
print(im.size[0], im.size[1], n, total)`, file]);
    expect(py.status === 0, `Pillow: ${py.stderr}`);
    const [width, height, frames, ms] = py.stdout.toString().trim().split(' ').map(Number);
    expectEqual(libFrames, frames, 'frames as giflib and Pillow count them');
    return { width, height, frames, ms };
  } finally {
    rmSync(tmp, { recursive: true, force: true });
  }
}

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
async function axe(tab) {
  if (!(await tab.evaluate(() => typeof window.axe === 'object'))) await tab.evaluate(`(() => { ${axeSource}; return true; })()`);
  return tab.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] })
    .then((r) => r.violations.flatMap((v) => v.nodes.map((n) => `${v.id}: ${n.target.join(' ')}`))));
}

// Each check gets the engine and opens what it needs; each tab it opens is
// closed, and no page may report an error.
const checks = {
  // The program page opens from file: with its title, cards and focus.
  async laden(engine, use) {
    const tab = await use(openProgram(engine));
    expectEqual(await tab.evaluate(() => document.querySelector('.gd-title').textContent), TITLE, 'title');
    expectEqual(await captions(tab), START, 'card captions');
    expectEqual(await checkedIndex(tab), 0, 'chosen procedure');
    expectEqual(await focused(tab), 'Start', 'focus');
  },

  // The keyboard alone: Tab round Start and the chosen item, the arrows
  // move the choice and wrap, Enter starts the chosen procedure.
  async tastatur(engine, use) {
    const tab = await use(openProgram(engine));
    const steps = [
      [[], 0, 'Start'], [['Tab'], 0, 'Tausch Sort'], [['ArrowRight'], 1, 'Bubble Sort'], [['ArrowDown'], 2, 'Auswählen Sort'],
      [['ArrowUp', 'ArrowLeft', 'ArrowLeft'], 4, 'Quick Sort'], [['ArrowRight'], 0, 'Tausch Sort'], [['ArrowLeft'], 4, 'Quick Sort'],
      [['Shift+Tab'], 4, 'Start'], [['Tab'], 4, 'Quick Sort'], [['Tab'], 4, 'Start'],
    ];
    for (const [keys, item, focus] of steps) {
      await tab.pressAll(keys);
      await tab.waitFor((i) => document.querySelectorAll('.gd-item input')[i]?.checked, item, `item ${item} chosen`, 5000);
      expectEqual(await focused(tab), focus, `after ${keys.join(' ')}: focus`);
    }
    expect(await tab.evaluate(() => document.activeElement.matches(':focus-visible')), 'the focus on Start is shown');
    const events = timeline('--at', '0:select=4', '--at', '0:start');
    await tab.press('Enter');
    await pointerReaches(tab, 'O', values(events, 'Panel12', 'Left')[1], 5000);
    await pointerReaches(tab, 'X', values(events, 'Panel13', 'Left')[1], 5000);
  },

  // An Einfügen Sort run started with the mouse shows the timeline's
  // pictures in its order, none early, none left out; prints how late the
  // run ends against its timeline.
  async laufWieZeitleiste(engine, use) {
    const tab = await use(openProgram(engine));
    const { shown, late, span } = await playRun(tab, traceJs, 3);
    console.log(`     ${engine.name}: Einfügen Sort, ${shown.length} pictures; the last ${late.at(-1).toFixed(0)} ms late, ` +
                `×${((span + late.at(-1)) / span).toFixed(4)} of the timeline; latest step ${Math.max(...late).toFixed(0)} ms`);
    // The program's clock counts whole milliseconds, and some engines give
    // the page's clock in whole milliseconds too: each of the two readings
    // of a step's lateness may lose up to 1 ms, so -2 ms is still on time.
    // A wait cut short by 1 ms would be 1 ms earlier at every step after it.
    late.forEach((l, i) => expect(l >= -2, `step ${i} shown ${-l} ms before its time`));
  },

  // The program page at a desktop's size and at a phone's width (or the
  // narrowest window the engine has): scaled whole, every bevel drawn.
  async layoutFenster(engine, use) {
    for (const size of [DESKTOP, NARROW]) {
      const tab = await use(openProgram(engine, size));
      await layout(tab, '.gd-window');
      await tab.close();
    }
  },

  async axeFenster(engine, use) {
    const tab = await use(openProgram(engine));
    expectEqual(await axe(tab), [], 'axe-core on the program page');
  },

  // The Zeitleiste: a step forward and back, the slider's End and Home by
  // keys, playing and pausing by the mouse, the counters and the address,
  // each picture the timeline's at the slider's moment (Einfügen Sort's
  // exchanges counted as shifts); the address opens the same picture in a
  // fresh page.
  async zeitleisteBedienen(engine, use) {
    const row = START, v = 3, events = reportsTimeline(traceJs, v, row);
    const end = events.filter((e) => e.run === 'end' && e.depth === 1)[0].t;
    let tab = await use(openZeitleiste(engine, `#verfahren=${v}&reihe=${row.join(',')}&t=0`));
    const same = async (what) => {
      const t = await slider(tab);
      expectEqual(await zlPicture(tab), replay(events, row, t), `${what}: the picture at ${t}`);
      expectEqual(await tab.evaluate(() => document.getElementById('zl-zaehler').textContent),
                  `Vergleiche: ${count(events, 'compare', t)} · Verschiebungen: ${count(events, 'swap', t)}`, `${what}: counters at ${t}`);
      return t;
    };
    await same('opened');
    await tab.click('#zl-vor');
    const t1 = await same('a step forward');
    expect(t1 > 0, `a step forward moves the time (${t1})`);
    await tab.click('#zl-vor');
    await tab.click('#zl-zurueck');
    expectEqual(await same('two steps forward, one back'), t1, 'the time after two steps forward and one back');
    await tab.evaluate(() => document.getElementById('zl-zeit').focus());
    await tab.press('End');
    expectEqual(await same('End on the slider'), end, 'End: the run\'s end');
    await tab.press('Home');
    expectEqual(await same('Home on the slider'), 0, 'Home');
    await tab.click('#zl-abspielen');
    await tab.waitFor(() => Number(document.getElementById('zl-zeit').value) > 2000, null, 'playing past 2 s');
    await tab.click('#zl-pause');
    const t = await same('paused');
    await new Promise((r) => setTimeout(r, 300));
    expectEqual(await slider(tab), t, 'paused: the time stays');
    const hash = await tab.evaluate(() => location.hash);
    expect(hash.includes(`&t=${t}`), `the address holds the moment: ${hash}`);
    const picture = await zlPicture(tab);
    await tab.close();
    tab = await use(openZeitleiste(engine, hash));
    expectEqual(await slider(tab), t, 'the address opens the moment');
    expectEqual(await zlPicture(tab), picture, 'the address opens the same picture');
  },

  // A Vorhersage question answered by keys alone, right: the verdict says so.
  async vorhersageMitTasten(engine, use) {
    const row = START, v = 3;
    const tab = await use(openZeitleiste(engine, `#verfahren=${v}&reihe=${row.join(',')}&t=0&vorhersage=1`));
    await tab.click('#zl-abspielen');
    await tab.waitFor(() => !document.getElementById('zl-frage').hidden, null, 'a question', 30000);
    const q = await answer(traceJs, asPage(tab), v, row, true, { press: (k) => tab.press(k) });
    expectEqual(q.kind, 'einfuegen', 'the kind of question');
    await tab.waitFor(() => document.getElementById('zl-urteil').textContent !== '', null, 'a verdict', 5000);
    const verdict = await tab.evaluate(() => document.getElementById('zl-urteil').textContent);
    expect(verdict.startsWith('Richtig: '), `the verdict on the right answer: ${verdict}`);
  },

  // "Als GIF speichern": the whole Einfügen Sort run, downloaded as a user
  // gets it and decoded by giflib and Pillow: a frame for each picture of
  // the timeline, as long as the run and the last picture's 3 s.
  async gifHerunterladen(engine, use) {
    const row = START, v = 3;
    const events = timeline('--row', row.join(','), '--at', `0:select=${v}`, '--at', '0:start');
    const end = events.find((e) => e.run === 'end').t;
    const pictures = new Set(events.filter((e) => e.wait !== undefined || e.run === 'end')
      .map((e) => JSON.stringify(replay(events, row, e.t)))).size;
    const tab = await use(openZeitleiste(engine, `#verfahren=${v}&reihe=${row.join(',')}&t=0`));
    const bytes = await tab.download('#zl-gif');
    const g = gifFigures(bytes);
    console.log(`     ${engine.name}: GIF ${g.width}x${g.height}, ${g.frames} frames, ${g.ms} ms, ${bytes.length} bytes`);
    expect(Math.abs(g.frames - pictures) <= 1, `${g.frames} frames, the timeline has ${pictures} pictures`);
    expect(Math.abs(g.ms - (end + 3000)) <= 0.01 * (end + 3000), `${g.ms} ms, the run and the last picture ${end + 3000} ms`);
  },

  // The Zeitleiste at a desktop's size and at a phone's width: nothing
  // sideways, the picture within the width and every bevel drawn; on the
  // narrow screen the picture comes before the controls.
  async layoutZeitleiste(engine, use) {
    for (const size of [DESKTOP, NARROW]) {
      const tab = await use(openZeitleiste(engine, `#verfahren=1&reihe=${START.join(',')}&t=0`, size));
      const m = await layout(tab, '#gd-root .gd-window');
      const firstControl = await tab.evaluate(() => Math.min(...[...document.querySelectorAll('.zl button, .zl select, .zl input')]
        .filter((e) => e.getClientRects().length > 0).map((e) => e.getBoundingClientRect().y)));
      if (m.innerW <= 700) expect(m.win[1] < firstControl, `${m.innerW} px: the picture comes first`);
      expect(m.win[1] + m.win[3] <= size.height, `${m.innerW} px: the picture's foot at ${m.win[1] + m.win[3]} is below the screen`);
      await tab.close();
    }
  },

  // The classroom sizes (a projector, a laptop, an old projector, a phone's
  // width or the narrowest window the engine has): on both pages the window
  // takes the largest quarter step of scale its room allows and nothing
  // scrolls sideways; in the Zeitleiste a card question of Auswählen Sort,
  // the verdict after a wrong answer and the end's score stand in view
  // together with the cards, without scrolling.
  async klassenzimmer(engine, use) {
    const inView = (b, m) => b.y >= -0.5 && b.bottom <= m.innerH + 0.5 && b.x >= -0.5 && b.right <= m.innerW + 0.5;
    const measure = (tab) => tab.evaluate(() => {
      const root = document.getElementById('gd-root'), w = root.querySelector('.gd-window'), rs = getComputedStyle(root);
      const r = w.getBoundingClientRect(), cards = [...w.querySelectorAll('.gd-client > .gd-panel')].slice(0, 10).map((e) => e.getBoundingClientRect());
      const box = (id) => { const e = document.getElementById(id); if (!e || !e.getClientRects().length) return null;
                            const b = e.getBoundingClientRect(); return { x: b.x, y: b.y, right: b.right, bottom: b.bottom }; };
      return { scale: r.width / w.offsetWidth, drawn: [w.offsetWidth, w.offsetHeight], innerW: innerWidth, innerH: innerHeight,
               room: [root.clientWidth - parseFloat(rs.paddingLeft) - parseFloat(rs.paddingRight),
                      ('gdRaum' in root.dataset ? root.clientHeight : innerHeight) - parseFloat(rs.paddingTop) - parseFloat(rs.paddingBottom)],
               scrollW: document.documentElement.scrollWidth, scrollY,
               cards: { y: Math.min(...cards.map((c) => c.top)), bottom: Math.max(...cards.map((c) => c.bottom)), x: r.x, right: r.right },
               // How far below the picture the line under it begins.
               gap: document.getElementById('zl-satz') ? document.getElementById('zl-satz').getBoundingClientRect().top - r.bottom : 0,
               frage: box('zl-frage'), urteil: box('zl-urteil'), punkte: box('zl-punkte'), zaehler: box('zl-zaehler'),
               // The parts beside the picture that overlap another, or whose text runs out of its box.
               overlap: ['zl-frage', 'zl-urteil', 'zl-ergebnis', 'zl-zaehler', 'zl-zaehler-hinweis'].map((id) => [id, box(id)])
                 .filter(([, b]) => b).flatMap(([id, b], i, all) => [
                   ...all.slice(i + 1).filter(([, c]) => b.x < c.right - 0.5 && c.x < b.right - 0.5 && b.y < c.bottom - 0.5 && c.y < b.bottom - 0.5)
                     .map(([other]) => `${id} over ${other}`),
                   ...(document.getElementById(id).scrollHeight > document.getElementById(id).clientHeight + 1 ? [`${id} runs out of its box`] : [])]) };
    });
    const report = [];
    // 853 x 480 is what a 1280 x 720 screen at 150 % gives the page.
    for (const size of [{ width: 1920, height: 1080 }, { width: 1280, height: 800 }, { width: 853, height: 480 }, DESKTOP, NARROW,
                        { width: 667, height: 375 }]) {
      for (const page of ['Programm', 'Zeitleiste']) {
        const tab = await use(page === 'Programm' ? openProgram(engine, size)
                                                  : openZeitleiste(engine, `#verfahren=2&reihe=${START.join(',')}&t=0&vorhersage=1`, size));
        let m = await measure(tab);
        const at = `${engine.name} ${m.innerW}x${m.innerH} ${page}`;
        const most = Math.min(m.room[0] / m.drawn[0], m.room[1] / m.drawn[1]);
        expect(m.scale <= most + 1e-3 && (most < 1 || (Math.abs(m.scale * 4 - Math.round(m.scale * 4)) < 1e-3 && m.scale + 0.25 > most)),
               `${at}: scale ${m.scale} for a room of ${most.toFixed(3)}`);
        expect(m.scrollW <= m.innerW, `${at}: the page scrolls sideways (${m.scrollW} > ${m.innerW})`);
        report.push(`${at}: Maßstab ${m.scale.toFixed(2)}`);
        expect(m.gap < 40, `${at}: ${m.gap.toFixed(0)} px empty between the picture and the line under it`);
        if (page === 'Zeitleiste') {
          expect(inView(m.zaehler, m), `${at}: the counters out of view: ${JSON.stringify(m.zaehler)}`);
          await tab.evaluate(() => { document.getElementById('zl-tempo').value = '16'; document.getElementById('zl-tempo').dispatchEvent(new Event('change')); zeitleiste.abspielen(); });
          await tab.waitFor(() => !document.getElementById('zl-frage').hidden, null, 'a question', 30000);
          m = await measure(tab);
          expectEqual(m.scrollY, 0, `${at}: the page scrolled for the question`);
          expect(inView(m.cards, m) && inView(m.frage, m) && inView(m.zaehler, m),
                 `${at}: the cards, the question or the counters out of view: ${JSON.stringify([m.cards, m.frage, m.zaehler])}`);
          await answer(traceJs, asPage(tab), 2, START, false, { press: (k) => tab.press(k) });
          await tab.waitFor(() => document.getElementById('zl-urteil').textContent !== '', null, 'a verdict', 5000);
          m = await measure(tab);
          expect(inView(m.urteil, m), `${at}: the verdict out of view: ${JSON.stringify(m.urteil)}`);
          expectEqual(m.overlap, [], `${at}: after the answer`);
          await tab.evaluate(() => { zeitleiste.pause(); zeitleiste.zeige(zeitleiste.stand.leiste.ende); });
          await tab.waitFor(() => !document.getElementById('zl-ergebnis').hidden, null, 'the end', 5000);
          m = await measure(tab);
          expectEqual(m.scrollY, 0, `${at}: the page scrolled for the end`);
          expect(m.scrollW <= m.innerW, `${at}: the page scrolls sideways at the end`);
          expect(inView(m.cards, m) && inView(m.punkte, m), `${at}: the cards or the score out of view: ${JSON.stringify([m.cards, m.punkte])}`);
          expectEqual(m.overlap, [], `${at}: at the end`);
          const shot = await tab.screenshot();
          writeFileSync(`/tmp/klassenzimmer-${engine.name}-${m.innerW}x${m.innerH}.png`, shot.png);
        }
        await tab.close();
      }
    }
    console.log(report.map((l) => `     ${l}`).join('\n'));
  },

  async axeZeitleiste(engine, use) {
    const tab = await use(openZeitleiste(engine, `#verfahren=4&reihe=${START.join(',')}&t=8000`));
    expectEqual(await axe(tab), [], 'axe-core on the Zeitleiste');
  },
};

let failed = 0;
await test('the pages in every engine', { concurrency: true }, (t) => Promise.all(engines.map((name) => t.test(name, async (e) => {
  const engine = await startEngine(name);
  console.log(`     ${name}: ${engine.version}`);
  try {
    for (const [check, body] of Object.entries(checks).filter(([c]) => !only.length || only.includes(c))) {
      await e.test(`${name}: ${check}`, async () => {
        const tabs = [], errors = [];
        // A tab's errors are read as it closes.
        const use = async (p) => {
          const tab = await p, close = tab.close;
          tab.close = async () => {
            if (tab.closed) return;
            tab.closed = true;
            errors.push(...await tab.allErrors().catch(() => tab.errors()));
            await close();
          };
          tabs.push(tab);
          return tab;
        };
        try {
          await body(engine, use);
          for (const tab of tabs) await tab.close();
          expect(errors.length === 0, `page errors: ${errors.join('; ')}`);
        } catch (err) {
          failed++;
          throw err;
        } finally {
          for (const tab of tabs) await tab.close().catch(() => {});
        }
      });
    }
  } finally {
    await engine.close();
  }
}))));
process.exitCode = failed ? 1 : 0;
