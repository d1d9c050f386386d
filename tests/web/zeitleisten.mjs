// The trace driver for node (or for Windows, run by Wine) against the table
// of schedules: every schedule must give the recorded timeline byte for byte
// (line count and FNV-1a 64 of the whole output). Given the desktop's driver
// as well, bad command lines must be refused by both alike: the same status
// and the same message.
//
//   node tests/web/zeitleisten.mjs build-web/grafische_darstellung_trace.js [build/grafische_darstellung_trace]
//   node tests/web/zeitleisten.mjs build-win32/grafische_darstellung_trace.exe [build/grafische_darstellung_trace]
//     (Wine with the WINEPREFIX of the environment)
import { spawnSync } from 'node:child_process';
import { closeSync, openSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const [driver, desktop] = process.argv.slice(2);
if (!driver) {
  console.error('usage: zeitleisten.mjs TRACE.js [DESKTOP_TRACE]');
  process.exit(2);
}

function fnv1a64(buf) {
  let h = 0xcbf29ce484222325n;
  for (const c of buf) h = ((h ^ BigInt(c)) * 0x100000001b3n) & 0xffffffffffffffffn;
  return h.toString(16).padStart(16, '0');
}

const runNode = driver.endsWith('.exe')
  ? (args) => spawnSync('wine', [driver, ...args], { maxBuffer: 1 << 26 })
  : (args) => spawnSync(process.execPath, [driver, ...args], { maxBuffer: 1 << 26 });
// The table holds no quoted arguments: a space separates them.
const split = (s) => s.split(' ').filter((a) => a.length > 0);

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

const plans = readFileSync(join(here, '../zeitleisten/plaene.tsv'), 'utf8')
  .split('\n').filter((l) => l && !l.startsWith('#'))
  .map((l) => { const [name, lines, digest, args] = l.split('\t'); return { name, lines: Number(lines), digest, args }; });
check(plans.length >= 10, `the table has its schedules (${plans.length})`);
for (const p of plans) {
  const r = runNode(split(p.args));
  const lines = r.stdout.filter((c) => c === 10).length;
  const digest = fnv1a64(r.stdout);
  check(r.status === 0 && lines === p.lines && digest === p.digest,
        `${p.name}: status ${r.status}, ${lines} lines (${p.lines}), ${digest} (${p.digest})`
        + (r.stderr.length ? ` stderr: ${r.stderr.toString().trim()}` : ''));
}

// Refused by both drivers with one line on stderr and status 2.
const bad = [
  ['--at'], ['--at', '5'], ['--at', 'x:start'], ['--at', '0:select=5'], ['--at', '0:select=-2'],
  ['--at', '0:jump'], ['--tick-start', '4294967296'], ['--tick-start', '-1'], ['--frobnicate'], [''],
  ['--at', '0:start\n'], ['--speed', '2'], ['--scale', '3'], ['--at', '99999999999999999999:start'],
  ['--speed', '1,5', '--gif', 'x.gif'], ['--tick-start', '1', '--tick-start', '2'],
  ['--row', '10,11,12,13,14,15,16,17,18'], ['--row', '10,11,12,13,14,15,16,17,18,9'],
];
for (const args of bad) {
  const r = runNode(args);
  const err = r.stderr.toString();
  const oneLine = err.endsWith('\n') && err.indexOf('\n') === err.length - 1;
  let same = true, theirs = '';
  if (desktop) {
    const d = spawnSync(desktop, args, { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
    theirs = d.stderr.toString();
    same = d.status === r.status && theirs === err && d.stdout.length === 0;
  }
  check(r.status === 2 && oneLine && r.stdout.length === 0 && same,
        `refuses ${JSON.stringify(args)}: status ${r.status}, ${JSON.stringify(err)}`
        + (desktop && !same ? ` desktop: ${JSON.stringify(theirs)}` : ''));
}

// The same usage, the same version, the same timeline from a row of the
// user's, and the same trace table of a Quick Sort run with a nested one.
for (const args of [['--help'], ['--version'], ['--row', '99,98,97,96,95,94,93,92,91,90', '--at', '0:select=1', '--at', '0:start'],
                    ['--at', '0:select=4', '--at', '0:start', '--at', '30000:start', '--tabelle']]) {
  const r = runNode(args);
  let same = true;
  if (desktop) {
    const d = spawnSync(desktop, args, { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
    same = d.status === r.status && Buffer.compare(d.stdout, r.stdout) === 0;
  }
  check(r.status === 0 && r.stdout.length > 0 && r.stderr.length === 0 && same,
        `${JSON.stringify(args)}: status ${r.status}, the desktop's output${same ? '' : ' differs'}`);
}

// Output that cannot be written (a full disk: /dev/full) is a failure, as
// on the desktop: status 1 and one line that says what could not be
// written and why, the same line as the desktop's driver.
for (const args of [['--at', '0:start', '--at', '1:close'], ['--help'], ['--version']]) {
  const full = openSync('/dev/full', 'w');
  const stdio = ['ignore', full, 'pipe'];
  const r = driver.endsWith('.exe')
    ? spawnSync('wine', [driver, ...args], { stdio })
    : spawnSync(process.execPath, [driver, ...args], { stdio });
  const err = r.stderr.toString();
  let same = true, theirs = '';
  if (desktop) {
    const d = spawnSync(desktop, args, { stdio, env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
    theirs = d.stderr.toString();
    same = d.status === r.status && theirs === err;
  }
  closeSync(full);
  check(r.status === 1 && /^grafische_darstellung_trace: writing the [a-z]+ failed: No space left on device\n$/.test(err) && same,
        `${JSON.stringify(args)} to a full disk: status ${r.status}, ${JSON.stringify(err)}`
        + (desktop && !same ? ` desktop: ${JSON.stringify(theirs)}` : ''));
}

// What only the desktop's driver does: the animated picture.
{
  const r = runNode(['--gif', '/tmp/unused.gif', '--at', '0:start']);
  check(r.status === 2 && r.stdout.length === 0 && /^grafische_darstellung_trace: --gif: [^\n]*\n$/.test(r.stderr.toString()),
        `refuses --gif with one line: status ${r.status}, ${JSON.stringify(r.stderr.toString())}`);
}

console.log(failures ? `zeitleisten: ${failures} failed` : 'zeitleisten: all passed');
process.exit(failures ? 1 : 0);
