// The Zeitleiste's script, bundled by esbuild into one file that the page
// runs before the program (emcc --extern-pre-js). Each part of the page is a
// module that keeps its own state; this one starts them in a fixed order.
import * as zeitleiste from './zeitleiste.js';
import * as gif from './gif.js';
import * as zaehler from './zaehler.js';
import * as vorhersage from './vorhersage.js';
import * as scorm from './scorm.js';
import * as vergleich from './vergleich.js';
import * as tabelle from './tabelle.js';

// While the page loads: the lists, the keys of a question, a learning
// platform that started the page, the second picture of a Vergleich.
zeitleiste.vorab();
vorhersage.vorab();
var plattform = scorm.vorab();
vergleich.vorab();

// When the program has started: the controls, then the run of the address.
// Each call of the Zeitleiste (a run computed, a moment shown, the address
// written or read, playing stopped) goes to the additions in this order.
// The program's script comes after this one and takes the Module it finds.
globalThis.Module = globalThis.Module || {};
Module.postRun = [function () {
  tabelle.start();
  gif.start();
  zeitleiste.start([zaehler.zusatz, vorhersage.zusatz].concat(plattform ? [plattform] : [],
                                                              [vergleich.zusatz, tabelle.zusatz]));
  vorhersage.start();
  vergleich.start();
}];

// For the tests and the bench.
var fuerTests = zeitleiste.fuerTests();
Object.assign(fuerTests, scorm.fuerTests(), {
  zaehler: zaehler.zaehler, zaehlerWort: zaehler.wortFuer, vorhersage: vorhersage.fuerTests(),
  vergleich: vergleich.fuerTests(), tabelle: tabelle.fuerTests(), nurBild: zeitleiste.nurBild(),
});
Object.defineProperty(fuerTests, 'gif', { get: gif.letztesGif, enumerable: true });
window.zeitleiste = fuerTests;
window.zeitleisteGif = gif.fuerTests();
