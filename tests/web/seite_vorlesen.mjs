// seite_vorlesen.mjs PORT LOG
//
// Listens to the page in a Chromium that a user started (the screen-reader
// test starts it with --remote-debugging-port) and writes to LOG, as the
// desktop's screen-reader harness does: "ready MS" once the page's window is
// shown, then "begin MS" and "satz MS MS TEXT" for each sentence the page
// adds to its live region (MS: milliseconds since the epoch, when it was
// added; the run begins with its first sentence). Runs until it is ended.
import { chromium } from 'playwright-core';
import { appendFileSync, writeFileSync } from 'node:fs';

const [port, log] = process.argv.slice(2);
writeFileSync(log, '');
const browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`);
const context = browser.contexts()[0];
let page;
for (let i = 0; i < 200 && !page; i++) {
  page = context.pages().find((p) => p.url().startsWith('file:'));
  if (!page) await new Promise((r) => setTimeout(r, 100));
}
if (!page) throw new Error(`no page with a file: address among ${context.pages().map((p) => p.url())}`);
let begun = false;
await page.exposeBinding('gdSatz', (_source, ms, text) => {
  if (!begun) appendFileSync(log, `begin ${ms}\n`);
  begun = true;
  appendFileSync(log, `satz ${ms} ${ms} ${text}\n`);
});
await page.waitForSelector('.gd-window', { state: 'visible' });
await page.evaluate(() => {
  const live = document.querySelector('[aria-live]');
  new MutationObserver((changes) => {
    for (const c of changes) for (const n of c.addedNodes) window.gdSatz(Date.now(), n.textContent);
  }).observe(live, { childList: true });
});
appendFileSync(log, `ready ${Date.now()}\n`);
// Leaves the browser as it is: the test ends it.
const end = () => process.exit(0);
process.on('SIGTERM', end);
process.on('SIGINT', end);
setInterval(() => {}, 1 << 30);
