// Answering the Zeitleiste's Vorhersage by keys, as a student would, with
// the right answer taken from what the trace driver's run did next: shared
// by the page's tests and the learning-platform test.
import { spawnSync } from 'node:child_process';
import { expectEqual } from './browser.mjs';

// The trace driver's timeline of procedure v on row, with the procedures'
// own reports.
const timelines = new Map();
export function timeline(traceJs, v, row) {
  const key = `${v}:${row}`;
  if (!timelines.has(key)) {
    const r = spawnSync(process.execPath, [traceJs, '--reports', '--row', row.join(','), '--at', `0:select=${v}`,
                                           '--at', '0:start'], { maxBuffer: 1 << 26 });
    if (r.status !== 0) throw new Error(`trace driver: ${r.stderr}`);
    timelines.set(key, r.stdout.toString().trim().split('\n').map((l) => JSON.parse(l)));
  }
  return timelines.get(key);
}
export const count = (events, kind, t) => events.filter((e) => e[kind] !== undefined && e.t <= t).length;

export const sliderValue = (page) => page.locator('#zl-zeit').evaluate((e) => Number(e.value));
// The captions of the cards by place, as the picture shows them.
export const cardsByPlace = (page) => page.locator('#gd-root .gd-client > .gd-panel').evaluateAll((els) =>
  els.slice(0, 10).map((e) => [parseInt(e.style.left, 10), e.textContent]).sort((a, b) => a[0] - b[0])
    .map((c) => c[1]));

// What the trace driver's run did next after time t: the answer to the
// question the page asks there, as slots (0 to 9) or true/false.
function answerFromTrace(events, kind, t) {
  const after = events.filter((e) => e.t > t);
  if (kind === 'tausch') {
    const i = after.findIndex((e) => e.compare);
    const next = after.slice(i + 1).find((e) => e.compare || e.pass !== undefined || e.exchange);
    return Boolean(next && next.exchange);
  }
  if (kind === 'kleinste') return [after.find((e) => e.carry).carry[0]];
  if (kind === 'einfuegen') return [after.find((e) => e.carry).carry[1]];
  if (kind === 'pivot') return [after.find((e) => e.range).pivot];
  return after.find((e) => e.exchange).exchange.slice();
}
// The kind of a question by its text, and the slots it lets the student pick.
function kindOf(text) {
  let m;
  if ((m = /^Werden (\d\d) und (\d\d) getauscht\?$/.exec(text))) return { kind: 'tausch', captions: [m[1], m[2]] };
  if ((m = /^Welche Karte ist die kleinste ab Platz (\d+)\?$/.exec(text))) return { kind: 'kleinste', from: m[1] - 1, to: 9 };
  if ((m = /^Auf welchen Platz kommt (\d\d)\?$/.exec(text))) return { kind: 'einfuegen', caption: m[1] };
  if ((m = /^Wo liegt der nächste Pivot\? Der Bereich reicht von Platz (\d+) bis (\d+)\.$/.exec(text)))
    return { kind: 'pivot', from: m[1] - 1, to: m[2] - 1 };
  if ((m = /^Welche zwei Karten tauschen als Nächstes\? Bereich Platz (\d+) bis (\d+), Pivot (\d\d)\.$/.exec(text)))
    return { kind: 'quick', from: m[1] - 1, to: m[2] - 1 };
  throw new Error(`unknown question: ${text}`);
}
const digit = (slot) => String((slot + 1) % 10);

// Waits for the next question or the end of the run.
export async function nextQuestion(page) {
  await page.waitForFunction(() => !document.getElementById('zl-frage').hidden ||
                                   !document.getElementById('zl-ergebnis').hidden, null, { timeout: 60000 });
  if (await page.locator('#zl-frage').isHidden()) return null;
  return page.locator('#zl-frage-text').textContent();
}

// Answers the question on screen by keys, right or wrong; returns its kind
// and whether the answer given was the right one (a one-slot question with
// no wrong slot to pick is answered right).
export async function answer(traceJs, page, v, row, right, keys = page.keyboard) {
  const text = await page.locator('#zl-frage-text').textContent();
  const q = kindOf(text);
  const t = await sliderValue(page);
  const events = timeline(traceJs, v, row);
  const truth = answerFromTrace(events, q.kind, t);
  const cards = await cardsByPlace(page);
  const focus = () => page.evaluate(() => document.activeElement.getAttribute('aria-label') ||
                                          document.activeElement.textContent);
  if (q.kind === 'tausch') {
    // Asked just before the comparison.
    const cmp = events.find((e) => e.compare && e.t > t).compare;
    expectEqual(q.captions, [cards[cmp[0]], cards[cmp[1]]], `${text}: the cards compared in the picture`);
    expectEqual(await focus(), 'Ja', `${text}: the focus on the answers`);
    const give = right ? truth : !truth;
    if (!give) await keys.press('ArrowRight');
    await keys.press('Enter');
    return { kind: q.kind, right };
  }
  if (q.kind === 'einfuegen') {
    q.from = 0;
    q.to = events.filter((e) => e.t > t).find((e) => e.carry).carry[0];
    expectEqual(q.caption, cards[q.to], `${text}: the card that is inserted`);
  }
  const first = await focus();
  expectEqual(first, `Karte ${cards[q.from]} auf Platz ${q.from + 1}`, `${text}: the focus on the first card`);
  let give = truth;
  if (!right) {
    const others = [];
    for (let k = q.from; k <= q.to; k++) if (!truth.includes(k)) others.push(k);
    if (others.length === 0) right = true;
    else give = q.kind === 'quick' ? [truth[0], others[0]] : [others[0]];
  }
  for (const k of give) await keys.press(digit(k));
  return { kind: q.kind, right };
}

