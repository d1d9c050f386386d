// sortierverfahren-gif [--speed F] [--scale S] [--reihe A,...,J] VERFAHREN DATEI.gif
// Writes one whole run of a procedure as an animated GIF, for teachers who
// want the run on a slide or a worksheet. The window is not shown: the run
// plays offscreen on the simulated clock, as in the trace driver.
#include <cstdio>
#include <string>
#include <vector>

#include "trace/Argumente.h"
#include "trace/GifExport.h"
#include "trace/Simulation.h"
#include "vcl/Forms.h"

namespace {

const char* const kName = "sortierverfahren-gif";

const char* const kHilfe =
    "Aufruf: sortierverfahren-gif [OPTIONEN] VERFAHREN DATEI.gif\n"
    "\n"
    "Schreibt einen ganzen Lauf eines Sortierverfahrens als bewegtes Bild (GIF)\n"
    "für Folien, Arbeitsblätter und Lernplattformen. Gezeigt wird das Fenster von\n"
    "„Grafische Darstellung von Sortierverfahren“ mit den zehn Karten in ihrer\n"
    "Anfangsreihe. Das Fenster öffnet sich dabei nicht, und das Bild ist in\n"
    "wenigen Sekunden fertig, wie lange der Lauf darin auch dauert.\n"
    "\n"
    "VERFAHREN ist eines von\n"
    "  tausch       Tausch Sort\n"
    "  bubble       Bubble Sort\n"
    "  auswaehlen   Auswählen Sort (auch: auswählen)\n"
    "  einfuegen    Einfügen Sort (auch: einfügen)\n"
    "  quick        Quick Sort\n"
    "oder seine Nummer im Programmfenster, von 0 (Tausch) bis 4 (Quick).\n"
    "\n"
    "DATEI.gif ist die Bilddatei, die entsteht. Eine Datei dieses Namens wird\n"
    "ersetzt; misslingt das Schreiben, bleibt sie unverändert.\n"
    "\n"
    "Optionen:\n"
    "  --speed F    spielt den Lauf F-mal so schnell ab, F von 0.25 bis 16\n"
    "               (Vorgabe 1: so langsam wie im Programm).\n"
    "  --scale S    zeichnet das Fenster S-mal so groß, S von 1 bis 4\n"
    "               (Vorgabe 1: 632 × 426 Bildpunkte; 2 für Beamer).\n"
    "  --reihe A,B,...,J\n"
    "               zehn Zahlen von 10 bis 99 für die Karten, von links nach\n"
    "               rechts, statt 25,10,18,30,24,12,35,33,18,20; etwa eine\n"
    "               sortierte oder absteigende Reihe.\n"
    "  -h, --help   zeigt diese Hilfe.\n"
    "\n"
    "Das Bild läuft immer wieder von vorn. Das letzte Bild, die sortierte Reihe,\n"
    "bleibt vorher 3 Sekunden stehen, geteilt durch F: bei --speed 2 also\n"
    "1,5 Sekunden.\n"
    "\n"
    "Beispiele:\n"
    "  sortierverfahren-gif einfuegen ~/Bilder/einfuegen.gif\n"
    "      Einfügen Sort, etwa 44 Sekunden lang.\n"
    "  sortierverfahren-gif --speed 2 quick ~/Bilder/quick.gif\n"
    "      Quick Sort doppelt so schnell.\n"
    "  sortierverfahren-gif --scale 2 bubble /tmp/bubble-beamer.gif\n"
    "      Bubble Sort doppelt so groß, für den Beamer.\n"
    "  sortierverfahren-gif --reihe 99,90,81,72,63,54,45,36,27,18 einfuegen /tmp/absteigend.gif\n"
    "      Einfügen Sort auf einer absteigenden Reihe.\n"
    "\n"
    "Rückgabewert: 0, wenn das Bild geschrieben ist; 1, wenn das Schreiben\n"
    "unterwegs misslang (etwa bei voller Platte); 2 bei einem falschen Aufruf.\n"
    "Mehr: man sortierverfahren-gif\n";

struct Verfahren {
    const char* name;
    const char* alias;
    int item;
};

const Verfahren kVerfahren[] = {
    {"tausch", nullptr, 0},
    {"bubble", nullptr, 1},
    {"auswaehlen", "auswählen", 2},
    {"einfuegen", "einfügen", 3},
    {"quick", nullptr, 4},
};

// The item for a procedure's name or number; -1 if there is none.
int ItemFor(const std::string& name) {
    for (const Verfahren& v : kVerfahren)
        if (name == v.name || (v.alias != nullptr && name == v.alias) || name == std::to_string(v.item)) return v.item;
    return -1;
}

int Aufruffehler(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n(Hilfe: %s --help)\n", kName, text.c_str(), kName);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The trace driver's options: the schedule of one run, the file, the
    // speed and the scale, checked by the trace driver's own parser.
    std::vector<std::string> driver;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            std::fputs(kHilfe, stdout);
            return 0;
        }
        if (a == "--speed" || a == "--scale" || a == "--reihe") {
            if (i + 1 >= args.size()) return Aufruffehler(a + ": der Wert fehlt");
            driver.push_back(a == "--reihe" ? "--row" : a);
            driver.push_back(args[++i]);
            continue;
        }
        if (a.size() > 1 && a[0] == '-') return Aufruffehler(a + ": unbekannte Option");
        positional.push_back(a);
    }
    if (positional.empty()) return Aufruffehler("Welches Verfahren? Es fehlen VERFAHREN und DATEI.gif");
    if (positional.size() == 1) return Aufruffehler("Es fehlt DATEI.gif, die Datei für das Bild");
    if (positional.size() > 2)
        return Aufruffehler(positional[2] + ": zu viel; erwartet sind nur VERFAHREN und DATEI.gif");
    const int item = ItemFor(positional[0]);
    if (item < 0)
        return Aufruffehler(positional[0] +
                            ": kein Verfahren; erwartet ist tausch, bubble, auswaehlen, einfuegen oder quick");
    if (positional[1].empty()) return Aufruffehler("Der Dateiname ist leer");
    driver.insert(driver.end(), {"--at", "0:select=" + std::to_string(item), "--at", "0:start", "--gif", positional[1]});

    trace::Options options;
    std::string error;
    if (!trace::ParseArguments(driver, options, error)) {
        if (error.rfind("--row ", 0) == 0) error = "--reihe " + error.substr(6);  // the option as the teacher gave it
        return Aufruffehler(error);
    }
    trace::GifExport gif;
    if (!gif.Open(options, error)) return Aufruffehler(error);
    const bool written = gif.Run(options, [](const trace::Event&) {}, error);
    const int frames = gif.Frames();
    vcl::Application.Finalize();
    if (!written) {
        std::fprintf(stderr, "%s: %s\n", kName, error.c_str());
        return 1;
    }
    std::printf("%s: %d Bilder geschrieben\n", positional[1].c_str(), frames);
    return 0;
}
