// The learning-platform package build-web/zeitleiste-scorm.zip as a
// platform runs it: its manifest names the launch file; a course page
// (served over http, as a platform serves it) puts a SCORM 1.2 run-time of
// the platform's side, the npm package scorm-again, at window.API and loads
// the launch file in a frame. A student answers the Vorhersage by keys; the
// run-time's commits, sent to the course's server, must hold the score of
// the answers given and the status that goes with it. Headless Chromium,
// because frames, keys and the run-time are the browser's.
//
//   node tests/web/scorm.mjs build-web
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, runTests, expect, expectEqual } from './browser.mjs';
import { answer, nextQuestion } from './fragen.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const dir = process.argv[2] || 'build-web';
const only = process.argv.slice(3);
const zip = join(dir, 'zeitleiste-scorm.zip');
const traceJs = join(dir, 'grafische_darstellung_trace.js');
const START = ['25', '10', '18', '30', '24', '12', '35', '33', '18', '20'];

// The package, unpacked as a platform does.
const paket = mkdtempSync(join(tmpdir(), 'gd-scorm-'));
const unzip = spawnSync('unzip', ['-q', zip, '-d', paket]);
if (unzip.status !== 0) throw new Error(`unzip ${zip}: ${unzip.stderr}`);
const manifest = readFileSync(join(paket, 'imsmanifest.xml'), 'utf8');
const launchFile = (/<resource\b[^>]*adlcp:scormtype="sco"[^>]*href="([^"]+)"/.exec(manifest) || [])[1];

// The course's server: the course page, the run-time, the package and the
// run-time's commits.
const commits = [];
const kursSeite = `<!doctype html><html lang="de"><head><meta charset="utf-8"><title>Kurs</title>
<script src="/scorm12.js"></script>
<script>
window.API = new Scorm12API({ lmsCommitUrl: '/commit', dataCommitFormat: 'json', autocommit: false, logLevel: 5 });
</script></head><body><main><h1>Kurs</h1>
<iframe title="Sortierverfahren" src="/paket/${launchFile}" style="width:740px;height:1100px"></iframe>
</main></body></html>`;
const server = createServer((req, res) => {
  const url = new URL(req.url, 'http://127.0.0.1');
  if (req.method === 'POST' && url.pathname === '/commit') {
    let body = '';
    req.on('data', (c) => { body += c; });
    req.on('end', () => {
      commits.push(JSON.parse(body));
      res.writeHead(200, { 'content-type': 'application/json' });
      res.end('{"result":true,"errorCode":0}');
    });
    return;
  }
  let file = null, type = 'text/html; charset=utf-8';
  if (url.pathname === '/kurs.html') { res.writeHead(200, { 'content-type': type }); res.end(kursSeite); return; }
  if (url.pathname === '/scorm12.js') {
    file = join(here, 'node_modules/scorm-again/dist/scorm12.js');
    type = 'text/javascript';
  } else if (url.pathname.startsWith('/paket/')) {
    file = join(paket, normalize(decodeURIComponent(url.pathname.slice(7))).replace(/^(\.\.[/\\])+/, ''));
  }
  if (!file || !existsSync(file)) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, { 'content-type': type });
  res.end(readFileSync(file));
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const base = `http://127.0.0.1:${server.address().port}`;

async function open(browser) {
  const context = await browser.newContext({ viewport: { width: 760, height: 1200 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  return { context, page, errors };
}
async function course(page) {
  commits.length = 0;
  await page.goto(`${base}/kurs.html`);
  const frame = page.frames().find((f) => f.url().includes('/paket/'));
  await frame.waitForFunction(() => document.body.dataset.bereit === '1', null, { timeout: 10000 });
  return frame;
}
const last = () => commits.at(-1).cmi.core;

// A whole Vorhersage of Einfügen Sort inside the course, by keys, answered
// by pattern; returns the answers given.
async function vorhersage(page, frame, pattern) {
  await frame.locator('#zl-tempo').selectOption('16');
  await frame.locator('#zl-verfahren').selectOption('3');
  await frame.locator('#zl-abspielen').focus();
  await page.keyboard.press('Space');
  let asked = 0, right = 0;
  while ((await nextQuestion(frame)) !== null) {
    const a = await answer(traceJs, frame, 3, START, pattern[asked % pattern.length], page.keyboard);
    asked++;
    if (a.right) right++;
  }
  return { asked, right };
}
const waitForCommit = async (page, n) => {
  for (let i = 0; i < 100 && commits.length < n; i++) await page.waitForTimeout(50);
};

const tests = {
  // The manifest is SCORM 1.2 and names a launch file the package holds.
  async paket() {
    expect(/<schemaversion>1\.2<\/schemaversion>/.test(manifest), 'schema version 1.2');
    expect(launchFile && existsSync(join(paket, launchFile)), `the launch file ${launchFile} is in the package`);
    const files = spawnSync('unzip', ['-Z1', zip]).stdout.toString().trim().split('\n');
    expect(files.includes('imsmanifest.xml'), `imsmanifest.xml at the top: ${files}`);
  },

  // Inside the course: Vorhersage is on; the status is "incomplete" until
  // the end; all right gives 100 and "passed", then a second Vorhersage with
  // most answers wrong gives its own score and "failed".
  async punkteAnDiePlattform(page) {
    const frame = await course(page);
    expect(await frame.getByRole('checkbox', { name: 'Vorhersage' }).isChecked(), 'Vorhersage is on in a course');
    await waitForCommit(page, 1);
    expectEqual(last().lesson_status, 'incomplete', 'the status before the end');
    for (const [pattern, status] of [[[true], 'passed'], [[false, false, false, true], 'failed']]) {
      const before = commits.length;
      const r = await vorhersage(page, frame, pattern);
      await waitForCommit(page, before + 1);
      const pct = Math.round((100 * r.right) / r.asked);
      console.log(`     ${r.right} of ${r.asked} right: committed ${JSON.stringify(last().score)}, ` +
                  `${last().lesson_status}`);
      expectEqual([last().score.raw, last().score.min, last().score.max].map(String), [String(pct), '0', '100'],
                  `the score committed for ${r.right} of ${r.asked}`);
      expectEqual(last().lesson_status, status, `the status for ${pct} %`);
      await frame.getByRole('button', { name: 'Nochmal' }).click();
      await frame.locator('#zl-pause').click();
    }
  },

  // Without a platform the page in the package works as the plain file.
  async ohnePlattform(page) {
    commits.length = 0;
    await page.goto(`${base}/paket/${launchFile}`);
    await page.waitForFunction(() => document.body.dataset.bereit === '1', null, { timeout: 10000 });
    expect(!(await page.getByRole('checkbox', { name: 'Vorhersage' }).isChecked()), 'Vorhersage is off');
    expectEqual(commits.length, 0, 'nothing committed');
  },
};

const browser = await launch();
const failed = await runTests(browser, tests, only, () => open(browser));
await browser.close();
server.close();
rmSync(paket, { recursive: true, force: true });
console.log(failed ? `scorm: ${failed} failed` : 'scorm: all passed');
process.exit(failed ? 1 : 0);
