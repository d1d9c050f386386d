// The Zeitleiste's trace table ("Tabelle") in the system's headless Chromium,
// as a teacher and a blind student use it: the row marked follows the slider
// and the steps to the pass the run's reports put there; a row's button
// jumps to the end of its pass; the download is the trace driver's --tabelle
// byte for byte and reads back, with Python's csv module, to the table shown;
// the headers and the announcement in the accessibility tree; the worksheet
// printed by Chromium to PDF and read back with pdftotext. The table's rows
// themselves are held to the procedures' pass tables in test_tabelle.
//
//   node tests/web/tabelle.mjs build-web [name...]
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { axeViolations, launch, pageUrl, runTests, expect, expectEqual } from './browser.mjs';

const dir = process.argv[2] || 'build-web';
const only = process.argv.slice(3);
const html = join(dir, 'zeitleiste.html');
const traceJs = join(dir, 'grafische_darstellung_trace.js');
const desktopTrace = join(dir, '..', 'build', 'grafische_darstellung_trace');
const ITEMS = ['Tausch Sort', 'Bubble Sort', 'Auswählen Sort', 'Einfügen Sort', 'Quick Sort'];
const START = ['25', '10', '18', '30', '24', '12', '35', '33', '18', '20'];
const ABSTEIGEND = ['91', '82', '73', '64', '55', '46', '37', '28', '19', '10'];
const GLEICH = START.map(() => '42');
// Rows of the test's own, the same on every run.
let seed = 31;
const zufall = () => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed; };
const ZUFALL = START.map(() => String(10 + (zufall() % 90)));

const driverArgs = (v, row) => ['--row', row.join(','), '--at', `0:select=${v}`, '--at', '0:start'];
function driver(v, row, extra) {
  const r = spawnSync(process.execPath, [traceJs, ...driverArgs(v, row), ...extra], { maxBuffer: 1 << 26 });
  if (r.status !== 0) throw new Error(`trace driver: ${r.stderr}`);
  return r.stdout;
}
// The run's reports: when each pass began, and when the run ended.
function passes(v, row) {
  const events = driver(v, row, ['--reports']).toString().trim().split('\n').map((l) => JSON.parse(l));
  return { begins: events.filter((e) => e.pass !== undefined).map((e) => e.t),
           end: events.find((e) => e.run === 'end' && e.depth === 1).t, events };
}
const address = (v, row, t = 0) => `#verfahren=${v}&reihe=${row.join(',')}&t=${t}`;

async function open(browser, hash = '') {
  const context = await browser.newContext({ viewport: { width: 760, height: 900 }, deviceScaleFactor: 1 });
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
// Unfolds the table as a user does, with a click on "Tabelle", unless it is open.
async function unfold(page) {
  if (!(await page.locator('#zl-tabelle-auf').evaluate((d) => d.open))) await page.locator('#zl-tabelle-auf > summary').click();
}

// The table as shown: the heads, and each row's texts (without what only a
// screen reader hears) and the slots (from 0) marked changed.
const shown = (page) => page.locator('#zl-tabelle-ort table').evaluate((tab) => {
  const text = (cell) => {
    const c = cell.cloneNode(true);
    c.querySelectorAll('.zl-sr').forEach((s) => s.remove());
    return c.textContent;
  };
  return {
    kopf: [...tab.tHead.rows[0].cells].map((c) => c.textContent),
    zeilen: [...tab.tBodies[0].rows].map((tr) => ({
      zellen: [...tr.cells].map(text),
      neu: [...tr.cells].map((c, i) => (c.classList.contains('zl-neu') ? i : -1)).filter((i) => i >= 0),
    })),
  };
});
// The rows marked as the moment's: their numbers in the table.
const marked = (page) => page.locator('#zl-tabelle-ort tbody tr').evaluateAll((trs) => trs.map((tr, i) => [i, tr.getAttribute('aria-current') === 'true', tr.classList.contains('zl-jetzt')]).filter(([, a, b]) => a || b));
const sliderValue = (page) => page.locator('#zl-zeit').evaluate((e) => Number(e.value));
// The row the reports put at moment t: the passes begun before it.
const rowAt = (begins, t) => begins.filter((b) => b < t).length;

function python(script, ...args) {
  const r = spawnSync('python3', ['-c', script, ...args], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`python3: ${r.stderr}`);
  return JSON.parse(r.stdout);
}

const tests = {
  // "Als Tabelle speichern" gives the bytes the trace driver's --tabelle
  // prints for the same run (the desktop's driver too, where built), and
  // Python's csv module, reading it as a spreadsheet does (UTF-8 with its
  // byte order mark, semicolons), gives back the table shown: every cell,
  // and in "Geänderte Plätze" the slots marked.
  async speichernWieTabelle(page) {
    const cases = [[0, START], [1, START], [2, START], [3, START], [4, START], [4, ZUFALL], [2, GLEICH], [3, ABSTEIGEND]];
    const scratch = mkdtempSync(join(tmpdir(), 'gd-tabelle-'));
    try {
      await unfold(page);
      for (const [v, row] of cases) {
        const what = `${ITEMS[v]} on ${row.join(',')}`;
        await goTo(page, address(v, row));
        const [download] = await Promise.all([page.waitForEvent('download'),
                                              page.getByRole('button', { name: 'Als Tabelle speichern' }).click()]);
        const file = join(scratch, download.suggestedFilename());
        await download.saveAs(file);
        expect(/^tracetabelle-[a-z]+\.csv$/.test(download.suggestedFilename()), `${what}: the file's name ${download.suggestedFilename()}`);
        const bytes = readFileSync(file);
        const cli = driver(v, row, ['--tabelle']);
        expect(bytes.equals(cli), `${what}: the download (${bytes.length} bytes) is not --tabelle's (${cli.length} bytes)`);
        if (existsSync(desktopTrace)) {
          const d = spawnSync(desktopTrace, [...driverArgs(v, row), '--tabelle'], { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
          expect(d.status === 0 && d.stdout.equals(cli), `${what}: the desktop's --tabelle differs from node's`);
        }
        const read = python('import csv, json, sys\n' +
                            'with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:\n' +
                            '    print(json.dumps(list(csv.reader(f, delimiter=";"))))', file);
        const table = await shown(page);
        expectEqual(await page.locator('#zl-tabelle-ort caption').textContent(),
                    `Tracetabelle: ${ITEMS[v]}, die Reihe nach jedem Durchgang`, `${what}: the table's caption`);
        expectEqual(read[0].slice(0, -1), table.kopf, `${what}: the heads`);
        expectEqual(read[0].at(-1), 'Geänderte Plätze', `${what}: the last head`);
        expectEqual(read.length - 1, table.zeilen.length, `${what}: the rows`);
        const platz1 = read[0].indexOf('Platz 1');
        table.zeilen.forEach((z, r) => {
          expectEqual(read[r + 1].slice(0, -1), z.zellen, `${what}: row ${r}`);
          expectEqual(read[r + 1].at(-1), z.neu.map((i) => String(i - platz1 + 1)).join(' '), `${what}: row ${r}, the slots marked`);
        });
      }
    } finally {
      rmSync(scratch, { recursive: true, force: true });
    }
  },

  // The row marked follows the slider and the steps: at 50 moments of the
  // slider, and after each of 30 steps, it is the pass the run's reports put
  // there (the start row at 0), and only that row is marked.
  async zeileFolgt(page) {
    await unfold(page);
    for (const [v, row] of [[0, ABSTEIGEND], [1, START], [2, START], [3, ZUFALL], [4, START]]) {
      const what = `${ITEMS[v]} on ${row.join(',')}`;
      const { begins, end } = passes(v, row);
      await goTo(page, address(v, row));
      // Evenly over the run and past its end, and on and beside the moments a pass begins.
      const moments = [];
      for (let i = 0; i < 38; i++) moments.push(Math.round((i * (end + 2000)) / 37));
      for (const b of begins.slice(1, 5)) moments.push(b - 1, b, b + 1);
      // Each moment set as the slider's input sets it, each step a click on
      // "Schritt vor" (inside the page: a round trip per moment would take
      // seconds); after each, the slider's value and the rows marked.
      const seen = await page.evaluate((ms) => {
        const regler = document.getElementById('zl-zeit'), out = [];
        const marks = () => [...document.querySelectorAll('#zl-tabelle-ort tbody tr')]
          .map((tr, i) => [i, tr.getAttribute('aria-current') === 'true', tr.classList.contains('zl-jetzt')])
          .filter(([, a, b]) => a || b);
        for (const t of ms) {
          regler.value = String(t);
          regler.dispatchEvent(new Event('input', { bubbles: true }));
          out.push(['slider', t, Number(regler.value), marks()]);
        }
        regler.value = '0';
        regler.dispatchEvent(new Event('input', { bubbles: true }));
        for (let i = 1; i <= 30; i++) {
          document.getElementById('zl-vor').click();
          out.push(['steps', i, Number(regler.value), marks()]);
        }
        return out;
      }, moments);
      for (const [how, n, at, rows] of seen)
        expectEqual(rows, [[rowAt(begins, at), true, true]], `${what}: the row marked (${how} ${n}, at ${at} ms)`);
    }
  },

  // A row's button jumps to the end of its pass: the moment the next pass
  // begins (the run's end for the last), that row marked, the focus kept;
  // there the counters say the comparisons and exchanges of the rows so far,
  // and the cards from left to right read the row.
  async zeileSpringt(page) {
    await unfold(page);
    for (const v of [0, 1, 2, 3, 4]) {
      const { begins, end } = passes(v, START);
      await goTo(page, address(v, START, 5000));
      const table = await shown(page);
      const kopf = table.kopf;
      const platz1 = kopf.indexOf('Platz 1');
      let vergleiche = 0, tausche = 0;
      for (let r = 0; r < table.zeilen.length; r++) {
        const what = `${ITEMS[v]}, row ${r}`;
        const z = table.zeilen[r].zellen;
        vergleiche += Number(z[platz1 + 10] || 0);
        tausche += Number(z[platz1 + 11] || 0);
        const button = page.locator('#zl-tabelle-ort tbody tr').nth(r).locator('button');
        if (r === 2) {
          await button.focus();
          await page.keyboard.press('Enter');
        } else {
          await button.click();
        }
        const bis = r < begins.length ? begins[r] : end;
        expectEqual(await sliderValue(page), bis, `${what}: the slider after the jump`);
        expectEqual(await marked(page), [[r, true, true]], `${what}: the row marked`);
        expect(await button.evaluate((b) => b === document.activeElement), `${what}: the focus stays on the row's button`);
        expectEqual(await page.locator('#zl-zaehler').textContent(),
                    `Vergleiche: ${vergleiche} · ${v === 3 ? 'Verschiebungen' : 'Vertauschungen'}: ${tausche}`,
                    `${what}: the counters at the pass's end`);
        const cards = await page.locator('#gd-root .gd-client > .gd-panel').evaluateAll((els) => els.slice(0, 10)
          .map((e) => [parseInt(e.style.left, 10), e.textContent]).sort((a, b) => a[0] - b[0]).map((c) => c[1]));
        expectEqual(cards, z.slice(platz1, platz1 + 10), `${what}: the cards from left to right`);
      }
    }
  },

  // For a screen reader: in Chromium's accessibility tree the table has its
  // caption, a column head for each column ("Platz 1" to "Platz 10") and a
  // row head for each row ("Start", "Durchgang 1", ...; Quick Sort's with
  // its range); a changed slot says so. A step into another row says that
  // row once in a polite live region; a step within a row says nothing, nor
  // does anything while the table is folded away.
  async vorleser(page) {
    await goTo(page, address(4, START));
    await unfold(page);
    // The page computes the new run after the address has changed: the
    // accessibility tree is read once its table is there.
    await page.locator('#zl-tabelle-ort caption').filter({ hasText: 'Quick Sort' }).waitFor();
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const named = (role) => nodes.filter((n) => !n.ignored && n.role?.value === role).map((n) => n.name?.value ?? '');
    const tables = named('table');
    expect(tables.includes('Tracetabelle: Quick Sort, die Reihe nach jedem Durchgang'), `the table's name: ${tables}`);
    const cols = named('columnheader');
    expectEqual(cols, ['Durchgang', 'Bereich', 'Pivotplatz', ...START.map((x, i) => `Platz ${i + 1}`), 'Vergleiche', 'Vertauschungen'],
                'the column heads');
    const rows = named('rowheader');
    expect(rows.includes('Start') && rows.includes('Durchgang 1, Bereich 1 bis 10') && rows.includes('1 bis 10')
           && rows.includes('Durchgang 1, Bereich 9 bis 10'), `the row heads: ${rows}`);
    expect(named('cell').some((c) => c === '20 geändert'), 'a changed slot says so');
    expectEqual(await page.locator('#zl-tabelle-ansage').getAttribute('aria-live'), 'polite', 'the announcement is polite');
    // What the live region is given, text by text.
    await page.evaluate(() => {
      window.gesagt = [];
      new MutationObserver(() => window.gesagt.push(document.getElementById('zl-tabelle-ansage').textContent))
        .observe(document.getElementById('zl-tabelle-ansage'), { childList: true, characterData: true, subtree: true });
    });
    const { begins } = passes(4, START);
    const table = await shown(page);
    const expected = [];
    let row = rowAt(begins, 0);
    await page.locator('#zl-vor').focus();
    for (let i = 0; i < 40; i++) {
      await page.keyboard.press('ArrowRight');
      const r = rowAt(begins, await sliderValue(page));
      if (r !== row) {
        const z = table.zeilen[r].zellen;
        expected.push(`Tabelle: Durchgang ${z[0]}, Bereich ${z[1]}.`);
        row = r;
      }
    }
    expect(expected.length >= 3, `the steps cross rows (${expected.length})`);
    expectEqual(await page.evaluate(() => window.gesagt), expected, 'said on the steps');
    await page.locator('#zl-tabelle-auf > summary').click();
    await page.evaluate(() => { window.gesagt = []; });
    await page.locator('#zl-vor').focus();
    for (let i = 0; i < 20; i++) await page.keyboard.press('ArrowRight');
    expectEqual(await page.evaluate(() => window.gesagt), [], 'said while folded away');
  },

  // The worksheet as Chromium prints it to PDF: two A4 pages in portrait; the
  // first with the title, room for a name, the procedure, the start row and
  // the table with the first K passes given and the others empty but for
  // their number; the second "Lösung" with every row; one table a page,
  // every word on the page, nothing of the page's controls. The pages are
  // also drawn (pdftoppm) into the build folder, to be looked at.
  async arbeitsblatt(page) {
    const scratch = mkdtempSync(join(tmpdir(), 'gd-blatt-'));
    try {
      for (const [v, k] of [[3, 2], [4, null], [0, 0]]) {
        const what = `${ITEMS[v]}, ${k ?? 'default'}`;
        await goTo(page, address(v, START));
        await page.reload();
        await page.waitForFunction(() => document.body.dataset.bereit === '1', null, { timeout: 10000 });
        await unfold(page);
        if (k !== null) await page.getByRole('combobox', { name: 'Vorgegebene Durchgänge' }).selectOption(String(k));
        const given = k ?? 1;
        // The browser's print dialog stands in for the printer here: Chromium
        // itself prints the page to PDF below, as it would on paper.
        await page.evaluate(() => { window.gedruckt = 0; window.print = () => { window.gedruckt++; }; });
        await page.getByRole('button', { name: 'Arbeitsblatt drucken' }).click();
        expectEqual(await page.evaluate(() => window.gedruckt), 1, `${what}: the button prints`);
        const pdf = join(scratch, `blatt-${v}.pdf`);
        await page.pdf({ path: pdf, preferCSSPageSize: true });
        const info = spawnSync('pdfinfo', [pdf], { encoding: 'utf8' }).stdout;
        expect(/Pages:\s+2\n/.test(info), `${what}: pages: ${info}`);
        const size = info.match(/Page size:\s+([\d.]+) x ([\d.]+) pts/);
        expect(size && Math.abs(size[1] - 595.3) < 1.5 && Math.abs(size[2] - 841.9) < 1.5, `${what}: A4 portrait: ${size}`);
        const csv = driver(v, START, ['--tabelle']).toString().replace(/^\uFEFF/, '').trim().split('\r\n').map((l) => l.split(';'));
        const platz1 = csv[0].indexOf('Platz 1');
        const text = (p) => spawnSync('pdftotext', ['-layout', '-f', String(p), '-l', String(p), pdf, '-'], { encoding: 'utf8' }).stdout;
        const [eins, zwei] = [text(1), text(2)];
        const lines = (t) => t.split('\n').map((l) => l.trim().replace(/\s+/g, ' ')).filter((l) => l.length);
        const rowLine = (cells) => cells.slice(0, platz1 + 12).filter((c) => c !== '').join(' ');
        for (const [t, name] of [[eins, 'page 1'], [zwei, 'page 2']]) {
          for (const control of ['Abspielen', 'Übernehmen', 'Schritt vor', 'Als GIF speichern', 'Als Tabelle speichern',
                                 'Arbeitsblatt drucken', 'Vorhersage', 'Sortierverfahren', 'Zeitleiste', 'Tempo'])
            expect(!t.includes(control), `${what}, ${name}: "${control}" printed`);
          expect(lines(t).includes(`Verfahren: ${ITEMS[v]}`), `${what}, ${name}: the procedure`);
          expect(lines(t).includes(`Startreihe: ${START.join(' ')}`), `${what}, ${name}: the start row`);
          expectEqual(lines(t).filter((l) => l.startsWith('Durchgang ')).length, 1, `${what}, ${name}: one table`);
          expect(lines(t).some((l) => l.endsWith(csv[0][platz1 + 11])), `${what}, ${name}: the last column's head`);
        }
        expect(lines(eins)[0] === 'Arbeitsblatt: Tracetabelle' && lines(eins).some((l) => /^Name: Datum:$/.test(l)),
               `${what}: the title and the name: ${lines(eins).slice(0, 3)}`);
        const body1 = lines(eins).slice(lines(eins).findIndex((l) => l.startsWith('Durchgang ')) + 1);
        const body2 = lines(zwei).slice(lines(zwei).findIndex((l) => l.startsWith('Durchgang ')) + 1);
        expectEqual(lines(zwei)[0], 'Lösung', `${what}: the second page's title`);
        csv.slice(1).forEach((cells, r) => {
          expectEqual(body1[r], r <= given ? rowLine(cells) : cells[0], `${what}: the worksheet's row ${r}`);
          expectEqual(body2[r], rowLine(cells), `${what}: the solution's row ${r}`);
        });
        // Every word within the page (pdftotext's boxes, in points).
        const boxes = spawnSync('pdftotext', ['-bbox', pdf, '-'], { encoding: 'utf8' }).stdout;
        for (const m of boxes.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</g)) {
          const [x0, y0, x1, y1] = m.slice(1, 5).map(Number);
          expect(x0 >= 20 && y0 >= 20 && x1 <= 575 && y1 <= 822, `${what}: "${m[5]}" at ${x0},${y0}-${x1},${y1} is near or off the page's edge`);
        }
        spawnSync('pdftoppm', ['-r', '80', '-png', pdf, join(dir, `arbeitsblatt-${v}`)]);
      }
      console.log(`the worksheets drawn: ${join(dir, 'arbeitsblatt-*.png')}`);
    } finally {
      rmSync(scratch, { recursive: true, force: true });
    }
  },

  // &tabelle=1 opens the page with the table unfolded and its row marked;
  // folding it takes that part out of the address.
  async adresse(page) {
    await page.goto(pageUrl(html) + address(1, START, 20000) + '&tabelle=1');
    await page.waitForFunction(() => document.body.dataset.bereit === '1', null, { timeout: 10000 });
    await page.waitForFunction(() => document.querySelector('#zl-tabelle-ort tr[aria-current]'), null, { timeout: 5000 });
    const { begins } = passes(1, START);
    expectEqual(await marked(page), [[rowAt(begins, 20000), true, true]], 'the row marked at 20 s');
    expect(await page.locator('#zl-tabelle-auf').evaluate((d) => d.open), 'the table is unfolded');
    await page.locator('#zl-tabelle-auf > summary').click();
    await page.waitForFunction(() => !location.hash.includes('tabelle'), null, { timeout: 5000 });
  },

  // On a phone the unfolded table scrolls sideways on its own: the page
  // keeps the screen's width, so nothing else shrinks.
  async handy(unused, browser) {
    const context = await browser.newContext({ viewport: { width: 375, height: 667 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    try {
      const p = await context.newPage();
      await p.goto(pageUrl(html) + address(4, START, 30000) + '&tabelle=1');
      await p.waitForFunction(() => document.querySelector('#zl-tabelle-ort tr[aria-current]'), null, { timeout: 10000 });
      const [scrollW, innerW, tableW] = await p.evaluate(() => [document.documentElement.scrollWidth, innerWidth,
                                                                document.querySelector('#zl-tabelle-ort table').scrollWidth]);
      expect(innerW === 375 && scrollW <= innerW, `the page is ${scrollW} px wide in a window of ${innerW}`);
      expect(tableW > innerW, `the table (${tableW} px) is wider than the phone and scrolls`);
    } finally {
      await context.close();
    }
  },

  // axe-core over the page with the table open, a row marked.
  async axeCore(page) {
    await goTo(page, address(4, START, 20000));
    await unfold(page);
    expectEqual(await axeViolations(page), [], 'axe-core: the table open');
  },
};

const browser = await launch();
const failed = await runTests(browser, tests, only, () => open(browser));
await browser.close();
process.exitCode = failed ? 1 : 0;
