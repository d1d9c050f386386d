// seite_vorlesen.mjs PORT LOG
//
// Listens to the page in a Chromium that a user started (the screen-reader
// test starts it with --remote-debugging-port) and writes to LOG, as the
// desktop's screen-reader harness does: "ready MS" once the page's window is
// shown, then "begin MS" and "satz MS MS TEXT" for each sentence the page
// adds to its live region (MS: milliseconds since the epoch, when it was
// added; the run begins with its first sentence). Runs until it is ended.
import { userPage } from './browser.mjs';
import { appendFileSync, writeFileSync } from 'node:fs';

const [port, log] = process.argv.slice(2);
writeFileSync(log, '');
const page = await userPage(port);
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
