// A run of the program page as a student sees it, in any engine of
// motoren.mjs, against the trace driver's timeline: shared by the page
// tests in every engine and the bench of their pace.
import { spawnSync } from 'node:child_process';

// The trace driver's timeline of the given inputs.
export function timeline(traceJs, ...args) {
  const r = spawnSync(process.execPath, [traceJs, ...args], { maxBuffer: 1 << 26 });
  if (r.status !== 0) throw new Error(`trace driver: ${r.stderr}`);
  return r.stdout.toString().trim().split('\n').map((l) => JSON.parse(l));
}
// What a run shows, step by step: watchSteps(tab) notes each new picture
// the page shows from now on (each card's place, colour and caption, each
// pointer's place), with its time on the page's clock, in window.gdSeen,
// and what the page was told of its visibility meanwhile (the page changes
// its window in one task per step, so a step is what changed by the time
// the page's script is done); timelineSteps(events, base) gives the
// timeline's pictures at each wait and at the run's end, from the picture
// before the run on, as [ms, picture]. tab: a tab of motoren.mjs or a
// Playwright page.
const COLOURS = { 'rgb(240, 240, 240)': 'clBtnFace', 'rgb(0, 255, 0)': 'clLime', 'rgb(0, 255, 255)': 'clAqua' };
export const watchSteps = (tab) => tab.evaluate((colours) => {
  const cards = [...document.querySelectorAll('.gd-client > .gd-panel')].slice(0, 10);
  const o = document.querySelector('.gd-panel[aria-label="Zeiger O"]');
  const x = document.querySelector('.gd-panel[aria-label="Zeiger X"]');
  const picture = () => JSON.stringify({
    cards: cards.map((c) => [parseInt(c.style.left, 10), parseInt(c.style.top, 10),
                             colours[c.style.backgroundColor] || c.style.backgroundColor, c.textContent]),
    o: parseInt(o.style.left, 10), x: parseInt(x.style.left, 10) });
  const seen = { base: picture(), steps: [], visibility: [] };
  let last = seen.base;
  new MutationObserver(() => {
    const p = picture();
    if (p !== last) seen.steps.push([performance.now(), p]);
    last = p;
  }).observe(document.querySelector('.gd-window'), { subtree: true, attributes: true, characterData: true, childList: true });
  document.addEventListener('visibilitychange', () => seen.visibility.push(document.visibilityState));
  window.gdSeen = seen;
}, COLOURS);
export function timelineSteps(events, base) {
  const state = JSON.parse(base);
  const steps = [];
  let last = base;
  for (const e of events) {
    if (e.set === 'Panel12' && e.prop === 'Left') state.o = e.value;
    else if (e.set === 'Panel13' && e.prop === 'Left') state.x = e.value;
    else if (/^Panel(0[1-9]|10)$/.test(e.set ?? '')) {
      const k = ['Left', 'Top', 'Color', 'Caption'].indexOf(e.prop);
      if (k >= 0) state.cards[Number(e.set.slice(5)) - 1][k] = e.value;
    } else if (e.wait !== undefined || e.run === 'end') {
      const p = JSON.stringify(state);
      if (p !== last) steps.push([e.t, p]);
      last = p;
    }
  }
  return steps;
}


// Procedure item played on the program page open in tab, started by the
// mouse: the pictures shown and the timeline's, and each picture's lateness
// (ms, against the timeline's time from the run's first picture). Throws if
// the pictures are not the timeline's, in its order, none left out.
export async function playRun(tab, traceJs, item) {
  await tab.click('.gd-item', item);
  await tab.waitFor((i) => document.querySelectorAll('.gd-item input')[i].checked, item, `item ${item} chosen`);
  const events = timeline(traceJs, '--at', `0:select=${item}`, '--at', '0:start');
  const end = events.find((e) => e.run === 'end').t;
  await watchSteps(tab);
  await tab.click('.gd-client .gd-button');
  const expected = timelineSteps(events, await tab.evaluate(() => window.gdSeen.base));
  await tab.waitFor((n) => window.gdSeen.steps.length >= n, expected.length, 'the run to its end', end + 10000);
  await new Promise((r) => setTimeout(r, 100));
  const shown = (await tab.evaluate(() => window.gdSeen)).steps;
  const first = expected.findIndex((s, i) => shown[i]?.[1] !== s[1]);
  if (first >= 0 || shown.length !== expected.length) {
    throw new Error(`${shown.length} pictures shown, the timeline has ${expected.length}; the first that differs is ` +
                    `step ${first}: shown ${shown[first]?.[1]}, expected ${expected[first]?.[1]}`);
  }
  const late = shown.map((s, i) => (s[0] - shown[0][0]) - (expected[i][0] - expected[0][0]));
  return { shown, expected, late, span: expected.at(-1)[0] - expected[0][0] };
}
