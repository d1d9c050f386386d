// The two pages of a release, as a teacher opens them: from the folder
// (file://) in the system's headless Chromium. The main page runs a Start;
// the Zeitleiste plays. Neither reports an error on its console; both carry
// the release's version in <meta name="version">, the Zeitleiste also at its
// foot (a contentinfo landmark); the main window shows no version.
//
//   node tests/dist/seiten.mjs DIST VERSION
import { join } from 'node:path';
import { launch, openPage, runTests, expect, expectEqual } from '../web/browser.mjs';

const [dist, version] = process.argv.slice(2);
if (!dist || !version) {
  console.error('usage: node tests/dist/seiten.mjs DIST VERSION');
  process.exit(2);
}
const metaVersion = (page) => page.evaluate(() => document.querySelector('meta[name="version"]')?.content ?? null);

const tests = {
  async programm(page) {
    expectEqual(await metaVersion(page), version, 'grafische_darstellung.html: <meta name="version">');
    expect(!(await page.evaluate((v) => document.body.innerText.includes(v), version)),
           'the main window shows no version');
    const o = page.locator('.gd-panel[aria-label="Zeiger O"]');
    const home = await o.evaluate((e) => e.style.left);
    await page.getByRole('button', { name: 'Start' }).click();
    // Tausch Sort points O at the first card after its first wait (a bound
    // for a broken page, not a measure).
    await page.waitForFunction((h) => document.querySelector('.gd-panel[aria-label="Zeiger O"]').style.left !== h,
                               home, { timeout: 15000 });
    console.log(`     Start: O moved from ${home} to ${await o.evaluate((e) => e.style.left)}`);
  },
  async zeitleiste(page) {
    expectEqual(await metaVersion(page), version, 'zeitleiste.html: <meta name="version">');
    const foot = page.getByRole('contentinfo');
    expect(await foot.isVisible(), 'the Zeitleiste shows its foot');
    const text = await foot.textContent();
    expect(text.includes(`Version ${version}`), `the foot names the version: "${text}"`);
    await page.getByRole('combobox', { name: 'Tempo' }).selectOption({ label: '16 ×' });
    await page.getByRole('button', { name: 'Abspielen' }).click();
    await page.waitForFunction(() => Number(document.getElementById('zl-zeit').value) > 5000, null, { timeout: 15000 });
    console.log(`     plays: ${await page.locator('#zl-anzeige').textContent()}; foot: "${text}"`);
  },
};

const files = { programm: 'grafische_darstellung.html', zeitleiste: 'zeitleiste.html' };
const browser = await launch();
let failed;
try {
  failed = await runTests(browser, tests, [], (name) => openPage(browser, join(dist, files[name]),
                                                                   { width: 720, height: 720 }));
} finally {
  await browser.close();
}
process.exit(failed ? 1 : 0);
