// zeitleiste_fokus.mjs PORT LOG LABEL [HASH]
//
// For the screen-reader test of the Zeitleiste: connects to the Chromium a
// user started (with --remote-debugging-port), waits until the page is
// ready, goes to the address HASH (#...) within the page if given, as a
// link would, puts the focus on the button named LABEL, as a click would,
// and writes "ready MS" to LOG. The keys that follow are the real
// keyboard's. Runs until it is ended.
import { userPage } from './browser.mjs';
import { appendFileSync, writeFileSync } from 'node:fs';

const [port, log, label, hash] = process.argv.slice(2);
writeFileSync(log, '');
const page = await userPage(port);
await page.waitForFunction(() => document.body.dataset.bereit === '1', null, { timeout: 20000 });
if (hash) {
  await page.evaluate((h) => new Promise((done) => {
    window.addEventListener('hashchange', () => done(), { once: true });  // after the page's own listener
    location.hash = h;
  }), hash);
}
await page.getByRole('button', { name: label, exact: true }).focus();
appendFileSync(log, `ready ${Date.now()}\n`);
const end = () => process.exit(0);
process.on('SIGTERM', end);
process.on('SIGINT', end);
setInterval(() => {}, 1 << 30);
