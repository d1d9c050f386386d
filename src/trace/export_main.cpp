// sortierverfahren-gif [--speed F] [--scale S] [--reihe A,...,J] [--] VERFAHREN DATEI.gif
// Writes one whole run of a procedure as an animated GIF, for teachers who
// want the run on a slide or a worksheet. The window is not shown: the run
// plays offscreen on the simulated clock, as in the trace driver.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "trace/Argumente.h"
#include "trace/GifExport.h"
#include "vcl/Forms.h"

namespace {

const char* const kName = "sortierverfahren-gif";

// The limits and defaults named here are written again in main's ParseFactor calls, its messages
// and trace::Options, so a change to one needs the others changed too.
const char* const kHilfe =
    "Aufruf: sortierverfahren-gif [OPTIONEN] VERFAHREN DATEI.gif\n"
    "\n"
    "Schreibt einen ganzen Lauf eines Sortierverfahrens als bewegtes Bild (GIF)\n"
    "für Folien, Arbeitsblätter und Lernplattformen. Gezeigt wird das Fenster von\n"
    "„Grafische Darstellung von Sortierverfahren“ mit den zehn Karten in ihrer\n"
    "Startreihe. Das Fenster öffnet sich dabei nicht, und das Bild ist in\n"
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
    "ersetzt, außer sie ist schreibgeschützt; misslingt das Schreiben, bleibt\n"
    "sie unverändert.\n"
    "\n"
    "Optionen:\n"
    "  --speed F    spielt den Lauf F-mal so schnell ab, F von 0,25 bis 16\n"
    "               (Vorgabe 1: so langsam wie im Programm; 0,5 oder 0.5:\n"
    "               halb so schnell).\n"
    "  --scale S    zeichnet das Fenster S-mal so groß, S von 1 bis 4\n"
    "               (Vorgabe 1: 632 × 426 Bildpunkte; 2 für Beamer).\n"
    "  --reihe A,B,...,J\n"
    "               zehn Zahlen von 10 bis 99 für die Karten, von links nach\n"
    "               rechts, statt 25,10,18,30,24,12,35,33,18,20; etwa eine\n"
    "               sortierte oder absteigende Reihe.\n"
    "  -h, --help   zeigt diese Hilfe.\n"
    "  --version    zeigt die Version.\n"
    "  --           beendet die Optionen: was folgt, ist VERFAHREN oder DATEI.gif,\n"
    "               auch ein Dateiname, der mit - beginnt.\n"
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
    "unterwegs misslang (etwa bei voller Platte) oder keine Schrift da ist;\n"
    "2 bei einem falschen Aufruf.\n"
    "Mehr: man sortierverfahren-gif\n";

// One procedure as the command line names it: a plain ASCII name, an optional spelling with an
// umlaut (null if there is none), and the item number handed to the Select input.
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

// The name with a vowel and a combining diaeresis after it (as some
// keyboards and file managers write "ä") made the one precomposed letter.
std::string Composed(const std::string& name) {
    // The letters are the precomposed UTF-8 forms, the same form the aliases in kVerfahren must be
    // written in for the comparison in ItemFor to succeed.
    static const struct {
        char vowel;
        const char* letter;
    } kUmlaute[] = {{'a', "ä"}, {'o', "ö"}, {'u', "ü"}, {'A', "Ä"}, {'O', "Ö"}, {'U', "Ü"}};
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The combining diaeresis is the two bytes CC 88 after the vowel, so at least two more
        // bytes must follow position i.
        if (i + 2 < name.size() && name.compare(i + 1, 2, "\xCC\x88") == 0) {
            const char* letter = nullptr;
            for (const auto& u : kUmlaute)
                if (name[i] == u.vowel) letter = u.letter;
            // Behind a letter that is not in the table the mark is left alone: the letter is
            // copied below and the mark's bytes follow in the next rounds.
            if (letter != nullptr) {
                out += letter;
                // Skips the two bytes of the mark; the loop's own step passes the vowel.
                i += 2;
                continue;
            }
        }
        out += name[i];
    }
    return out;
}

// The item for a procedure's name or number; -1 if there is none.
int ItemFor(const std::string& given) {
    // After this, "auswählen" matches its alias whether the ä was typed as one letter or as a plus
    // mark. The comparison is otherwise exact: "3" finds Einfügen Sort, but "03" and "Quick" find
    // nothing.
    const std::string name = Composed(given);
    for (const Verfahren& v : kVerfahren)
        if (name == v.name || (v.alias != nullptr && name == v.alias) || name == std::to_string(v.item)) return v.item;
    return -1;
}

// Declared ahead because Ausgeben needs it before its definition further down.
std::string Grund(int cause);

// "1 Bild", "2 Bilder".
std::string Bilder(int n) { return std::to_string(n) + (n == 1 ? " Bild" : " Bilder"); }

// Writes text to stdout whole; on failure says so in one line (status 1).
int Ausgeben(const std::string& text, const char* was) {
    // fwrite may only fill the buffer, so a full disk or closed pipe can show up first in fflush;
    // both must succeed for status 0.
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) return 0;
    // Saved before fprintf can change errno. EIO stands in when the library left no reason, so the
    // message never reports error 0.
    const int cause = errno != 0 ? errno : EIO;
    std::fprintf(stderr, "%s: %s ließ sich nicht ausgeben (%s)\n", kName, was, Grund(cause).c_str());
    return 1;
}

// Returns 2, the status the help text promises for a wrong call, so that main can report and leave
// in one statement.
int Aufruffehler(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n(Hilfe: %s --help)\n", kName, text.c_str(), kName);
    return 2;
}

// The system's reason, in German where a teacher is likely to meet it.
std::string Grund(int cause) {
    switch (cause) {
        case EACCES:
        case EPERM:
            return "keine Schreibberechtigung";
        case ENOENT:
            return "den Ordner gibt es nicht";
        case ENOTDIR:
            return "ein Teil des Pfads ist kein Ordner";
        case ENOSPC:
            return "kein Platz mehr auf dem Datenträger";
        case EDQUOT:
            return "der Speicherplatz des Benutzers ist aufgebraucht";
        case EFBIG:
            return "die Datei wird zu groß";
        case EROFS:
            return "der Datenträger ist schreibgeschützt";
        case ENAMETOOLONG:
            return "der Name ist zu lang";
        case ELOOP:
            return "zu viele symbolische Verknüpfungen hintereinander";
        case EIO:
            return "Ein-/Ausgabefehler des Datenträgers";
        case EXDEV:
            return "die Datei liegt auf einem anderen Datenträger";
        default:
            // Other causes keep their number beside the system's own text, which may not be
            // German.
            return std::string("Systemfehler ") + std::to_string(cause) + " (" + std::strerror(cause) + ")";
    }
}

// What went wrong with the file, in the teacher's words: the file name as
// it was given, no option of the trace driver.
std::string DateiFehler(const std::string& datei, trace::GifProblem problem, int cause) {
    using trace::GifProblem;
    // Stays empty without a cause, so it can be appended to a sentence either way. The two checks
    // below replace it where a more exact reason can be found.
    std::string grund = cause != 0 ? " (" + Grund(cause) + ")" : "";
    // A folder that exists and still says "no such file" (such as /proc)
    // takes no new file.
    struct stat st {};
    // The folder part keeps its slash, so "/bild.gif" gives "/" and not an empty path; a name
    // without a slash lies in the current folder, ".".
    const std::size_t slash = datei.rfind('/');
    if (cause == ENOENT && stat(slash == std::string::npos ? "." : datei.substr(0, slash + 1).c_str(), &st) == 0)
        grund = " (der Ordner nimmt keine neue Datei an)";
    if (cause == ENAMETOOLONG) {
        errno = 0;
        const long longest =
            pathconf(slash == std::string::npos ? "." : datei.substr(0, slash + 1).c_str(), _PC_NAME_MAX);
        // pathconf gives -1 when it fails or the folder has no fixed limit; the general wording
        // from Grund then remains.
        if (longest > 0) grund = " (der Name ist zu lang: höchstens " + std::to_string(longest) + " Bytes)";
    }
    switch (problem) {
        case GifProblem::Folder:
            // For a folder problem the cause decides the sentence: the path ends in a folder that
            // is missing, in something that is no folder, or in one that cannot be used. Cause 0
            // means the name given is itself a folder.
            if (cause == ENOENT)
                return datei + ": den Ordner gibt es nicht; erwartet ist der Name einer Bilddatei, etwa bild.gif";
            if (cause == ENOTDIR) return datei + ": ist kein Ordner, und der Dateiname fehlt";
            if (cause != 0) return datei + ": ist kein Dateiname, und der Ordner lässt sich nicht nutzen" + grund;
            return datei + ": ist ein Ordner, kein Dateiname";
        case GifProblem::NotRegular:
            return datei + ": gibt es schon und ist keine gewöhnliche Datei (etwa ein Gerät); sie bleibt, wie sie ist";
        case GifProblem::LinkToNothing:
            return datei + ": ist eine symbolische Verknüpfung ins Leere";
        case GifProblem::LinkUnreadable:
            return datei + ": der symbolischen Verknüpfung lässt sich nicht folgen" + grund;
        case GifProblem::WriteProtected:
            return datei +
                   ": ist schreibgeschützt und bleibt, wie sie ist; zum Ersetzen erst den Schutz aufheben (chmod u+w " +
                   datei + ")";
        case GifProblem::CannotCreate:
            return datei + ": lässt sich nicht schreiben" + grund;
        case GifProblem::WriteFailed:
            // Tells the user that an existing file of this name is still the old one, as the help
            // text promises for a failed write.
            return datei + ": das Schreiben misslang" + grund + "; eine Datei dieses Namens bleibt, wie sie war";
        case GifProblem::Replaced:
            return datei +
                   ": ist während des Schreibens zu etwas anderem als einer gewöhnlichen Datei geworden und bleibt, " +
                   "wie sie ist";
        case GifProblem::CannotRename:
            return datei + ": das fertige Bild kann die Datei nicht ersetzen" + grund;
        default:
            // Catches the problems without a sentence of their own. NoFonts from Open does not
            // come here, since main answers it itself.
            return datei + ": das Bild ließ sich nicht schreiben";
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The program's name is left out, so args[0] is the first argument typed, and messages add 1
    // to the index.
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Each argument is said in a message, so it must fit on one line; its
    // number is the one on the teacher's own command line.
    for (std::size_t i = 0; i < args.size(); ++i)
        for (unsigned char c : args[i])
            if (c < 0x20 || c == 0x7F)
                return Aufruffehler("Argument " + std::to_string(i + 1) + " enthält ein Steuerzeichen");
    trace::Options options;
    // Indexed by welche below, so the order here and there must agree.
    bool gesehen[3] = {};  // --speed, --scale, --reihe
    std::vector<std::string> positional;
    bool optionen = true;  // "--" ends the options
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Only the first "--" is swallowed. A second one finds optionen false and counts as a
        // procedure or file name.
        if (optionen && a == "--") {
            optionen = false;
            continue;
        }
        // Arguments are handled from left to right, so help is printed only if nothing before it
        // was wrong: "--speed 99 --help" reports the speed.
        if (optionen && (a == "-h" || a == "--help")) return Ausgeben(kHilfe, "die Hilfe");
        if (optionen && a == "--version") return Ausgeben(std::string(kName) + " " + GD_VERSION + "\n", "die Version");
        if (optionen && (a == "--speed" || a == "--scale" || a == "--reihe")) {
            if (i + 1 >= args.size()) return Aufruffehler(a + ": der Wert fehlt");
            // The next argument is taken as the value whatever it looks like, so "--speed --help"
            // tries to read "--help" as a number.
            const std::string& v = args[++i];
            const int welche = a == "--speed" ? 0 : a == "--scale" ? 1 : 2;
            // A repeated option is refused instead of letting the last one win.
            if (gesehen[welche]) return Aufruffehler(a + ": zweimal angegeben; bitte nur einmal");
            gesehen[welche] = true;
            // A factor is written as German writes it, with a decimal comma
            // ("0,5"), or with a point ("0.5").
            std::string zahl = v;
            // Only a single comma without a point is exchanged: "0,5" becomes "0.5", while "1,2,3"
            // or "1,000.5" go to ParseFactor as typed. --reihe is excluded because its commas
            // separate the numbers.
            if (welche < 2 && std::count(zahl.begin(), zahl.end(), ',') == 1 && zahl.find('.') == std::string::npos)
                zahl[zahl.find(',')] = '.';
            // The test of welche comes first in each condition, so only the parser of the given
            // option runs, and it writes its result straight into options. Messages quote v, the
            // value as typed, not the converted zahl.
            if (welche == 0 && !trace::ParseFactor(zahl, 0.25, 16, options.speed))
                return Aufruffehler("--speed " + v + ": erwartet ist eine Zahl von 0,25 bis 16, etwa 2 oder 0,5");
            if (welche == 1 && !trace::ParseFactor(zahl, 1, 4, options.scale))
                return Aufruffehler("--scale " + v + ": erwartet ist eine Zahl von 1 bis 4, etwa 2 oder 1,5");
            if (welche == 2 && !trace::ParseRow(v, options.row))
                return Aufruffehler("--reihe " + v +
                                    ": erwartet sind zehn ganze Zahlen von 10 bis 99, durch Kommas getrennt");
            continue;
        }
        // A lone "-" is not taken for an option and counts as a name; after "--" so does anything
        // that begins with a dash.
        if (optionen && a.size() > 1 && a[0] == '-') return Aufruffehler(a + ": unbekannte Option");
        positional.push_back(a);
    }
    // The three counts get separate messages, and past them positional[0] and positional[1] are
    // sure to exist.
    if (positional.empty()) return Aufruffehler("Welches Verfahren? Es fehlen VERFAHREN und DATEI.gif");
    if (positional.size() == 1) return Aufruffehler("Es fehlt DATEI.gif, die Datei für das Bild");
    if (positional.size() > 2)
        return Aufruffehler(positional[2] + ": zu viel; erwartet sind nur VERFAHREN und DATEI.gif");
    const int item = ItemFor(positional[0]);
    if (item < 0)
        return Aufruffehler(positional[0] +
                            ": kein Verfahren; erwartet ist tausch, bubble, auswaehlen, einfuegen oder quick");
    // A reference into positional, which is not changed from here on.
    const std::string& datei = positional[1];
    if (datei.empty()) return Aufruffehler("Der Dateiname ist leer");
    // Both inputs keep the time 0, so only their order in the list puts the choice of the
    // procedure before the start.
    trace::Input select, start;
    select.action = trace::Action::Select;
    select.item = item;
    start.action = trace::Action::Start;
    options.inputs = {select, start};
    options.gif = datei;

    std::string error;  // the trace driver's words, not shown here
    trace::GifExport gif;
    // Open fails before the run begins. Its problems with the file name count as a wrong call
    // (status 2); a missing font is no fault of the command line and gives 1.
    if (!gif.Open(options, error)) {
        if (gif.Problem() == trace::GifProblem::NoFonts) {
            std::fprintf(stderr,
                         "%s: keine Schrift gefunden, die Ziffern der Karten wären leere Kästchen; es wird kein "
                         "Bild geschrieben (Abhilfe: eine Schrift installieren, etwa mit sudo apt-get install "
                         "fonts-dejavu-core)\n",
                         kName);
            return 1;
        }
        return Aufruffehler(DateiFehler(datei, gif.Problem(), gif.Cause()));
    }
    // The timeline's events are dropped, since only the picture is wanted here.
    const bool written = gif.Run(
        options, [](const trace::Event&) {}, error);
    // The number of pictures for the closing message.
    const int frames = gif.Frames();
    vcl::Application.Finalize();
    // The call itself was accepted by now, so a failure here gives status 1 and, unlike
    // Aufruffehler, no pointer to the help.
    if (!written) {
        std::fprintf(stderr, "%s: %s\n", kName, DateiFehler(datei, gif.Problem(), gif.Cause()).c_str());
        return 1;
    }
    // The file is named as it was given, and Bilder picks singular or plural: "1 Bild", "2
    // Bilder".
    std::printf("%s: %s geschrieben\n", datei.c_str(), Bilder(frames).c_str());
    return 0;
}
