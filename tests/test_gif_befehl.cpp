// sortierverfahren-gif, the teachers' GIF export: it writes the same file as
// the trace driver for the same run, refuses a bad call in German before
// anything runs, and the examples of its help and of its manual page work.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TestHilfeProzess.h"

namespace {

using Ergebnis = testhilfe::Beendet;
using testhilfe::Entries;
using testhilfe::ReadFile;

// A fresh folder of its own for each call.
std::string NewFolder() {
    std::string pattern = ::testing::TempDir() + "gif_befehl_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return "";
    return pattern;
}

// Runs exe with exactly these arguments (no shell in between), in the
// folder cwd if one is given.
Ergebnis RunProgram(const std::string& exe, const std::vector<std::string>& args, const std::string& cwd = "") {
    testhilfe::Aufruf wie;
    wie.cwd = cwd;
    return testhilfe::RunProgram(exe, args, wie);
}

Ergebnis Export(const std::vector<std::string>& args) { return RunProgram(GIF_BEFEHL, args); }

// The same run, once through the teachers' command, once through the trace
// driver with the schedule and options it stands for.
TEST(GifBefehl, WritesTheTraceDriversFileForTheSameRun) {
    struct Row {
        std::vector<std::string> befehl;  // before the file name
        std::vector<std::string> driver;  // before --gif FILE
    };
    const Row rows[] = {
        {{"tausch"}, {"--at", "0:select=0", "--at", "0:start"}},
        {{"bubble"}, {"--at", "0:select=1", "--at", "0:start"}},
        {{"auswählen"}, {"--at", "0:select=2", "--at", "0:start"}},
        // "ä" and "ü" as a vowel and a combining diaeresis (decomposed)
        {{"--speed", "16", "auswa\xCC\x88hlen"}, {"--at", "0:select=2", "--at", "0:start", "--speed", "16"}},
        {{"--speed", "16", "einfu\xCC\x88gen"}, {"--at", "0:select=3", "--at", "0:start", "--speed", "16"}},
        {{"--speed", "2", "einfuegen"}, {"--at", "0:select=3", "--at", "0:start", "--speed", "2"}},
        {{"--scale", "2", "4"}, {"--at", "0:select=4", "--at", "0:start", "--scale", "2"}},
        // a decimal comma, as German writes the factor
        {{"--speed", "1,5", "einfuegen"}, {"--at", "0:select=3", "--at", "0:start", "--speed", "1.5"}},
        {{"--scale", "1,5", "--speed", "16", "quick"},
         {"--at", "0:select=4", "--at", "0:start", "--scale", "1.5", "--speed", "16"}},
        {{"--reihe", "99,90,81,72,63,54,45,36,27,18", "einfuegen"},
         {"--at", "0:select=3", "--at", "0:start", "--row", "99,90,81,72,63,54,45,36,27,18"}},
    };
    const std::string dir = NewFolder();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.befehl.back());
        std::vector<std::string> befehl = row.befehl, driver = row.driver;
        befehl.push_back(dir + "/befehl.gif");
        driver.insert(driver.end(), {"--gif", dir + "/driver.gif"});
        const Ergebnis e = Export(befehl);
        ASSERT_EQ(e.status, 0) << e.err;
        EXPECT_EQ(e.err, "");
        EXPECT_EQ(e.out.rfind(dir + "/befehl.gif: ", 0), 0u) << e.out;
        const int n = std::atoi(e.out.substr(dir.size() + 12).c_str());
        EXPECT_EQ(e.out, dir + "/befehl.gif: " + std::to_string(n) + (n == 1 ? " Bild" : " Bilder") + " geschrieben\n");
        ASSERT_EQ(RunProgram(TRACE_EXE, driver).status, 0);
        const std::string a = ReadFile(dir + "/befehl.gif"), b = ReadFile(dir + "/driver.gif");
        EXPECT_EQ(a.rfind("GIF89a", 0), 0u);
        EXPECT_GT(a.size(), 10000u);
        EXPECT_TRUE(a == b) << "the files differ: " << a.size() << " and " << b.size() << " bytes";
    }
    std::remove((dir + "/befehl.gif").c_str());
    std::remove((dir + "/driver.gif").c_str());
    rmdir(dir.c_str());
}

// A bad call: status 2, the reason in German and in the teacher's terms (the
// options and the file name as given, the argument's number on the
// teacher's own command line, no option of the trace driver), the pointer
// to the help on stderr, nothing on stdout, nothing written.
TEST(GifBefehl, BadCallsExplainInGermanAndWriteNothing) {
    const std::string dir = NewFolder(), file = dir + "/x.gif", schutz = dir + "/geschuetzt.gif";
    {
        std::ofstream f(schutz);
        f << "alt";
    }
    ASSERT_EQ(chmod(schutz.c_str(), 0444), 0);
    // A name one byte longer than the folder takes.
    const long longest = pathconf(dir.c_str(), _PC_NAME_MAX);
    ASSERT_GT(longest, 4);
    const std::string lang = dir + "/" + std::string(static_cast<std::size_t>(longest) - 3, 'a') + ".gif";
    struct Row {
        std::vector<std::string> args;
        std::string reason;  // the whole line after "sortierverfahren-gif: "
    };
    const Row rows[] = {
        {{}, "Welches Verfahren? Es fehlen VERFAHREN und DATEI.gif"},
        {{"quick"}, "Es fehlt DATEI.gif, die Datei für das Bild"},
        {{"heap", file}, "heap: kein Verfahren; erwartet ist tausch, bubble, auswaehlen, einfuegen oder quick"},
        {{"5", file}, "5: kein Verfahren; erwartet ist tausch, bubble, auswaehlen, einfuegen oder quick"},
        {{"", file}, ": kein Verfahren; erwartet ist tausch, bubble, auswaehlen, einfuegen oder quick"},
        {{"quick", file, "noch.gif"}, "noch.gif: zu viel; erwartet sind nur VERFAHREN und DATEI.gif"},
        {{"quick", ""}, "Der Dateiname ist leer"},
        {{"--tempo", "2", "quick", file}, "--tempo: unbekannte Option"},
        {{"quick", file, "--speed"}, "--speed: der Wert fehlt"},
        {{"--speed", "20", "quick", file}, "--speed 20: erwartet ist eine Zahl von 0,25 bis 16, etwa 2 oder 0,5"},
        {{"--speed", "0,1", "quick", file}, "--speed 0,1: erwartet ist eine Zahl von 0,25 bis 16, etwa 2 oder 0,5"},
        {{"--speed", "1,5,0", "quick", file}, "--speed 1,5,0: erwartet ist eine Zahl von 0,25 bis 16, etwa 2 oder 0,5"},
        {{"--scale", "0", "quick", file}, "--scale 0: erwartet ist eine Zahl von 1 bis 4, etwa 2 oder 1,5"},
        {{"--reihe", "10,11", "quick", file},
         "--reihe 10,11: erwartet sind zehn ganze Zahlen von 10 bis 99, durch Kommas getrennt"},
        {{"--reihe", "10,11,12,13,14,15,16,17,18,19", "--reihe", "10,11", "quick", file},
         "--reihe: zweimal angegeben; bitte nur einmal"},
        {{"--speed", "2", "--speed", "3", "quick", file}, "--speed: zweimal angegeben; bitte nur einmal"},
        {{"quick", "x\n.gif"}, "Argument 2 enthält ein Steuerzeichen"},
        {{"--scale", "2", "quick", file + "\t"}, "Argument 4 enthält ein Steuerzeichen"},
        {{"--", "--speed", file},
         "--speed: kein Verfahren; erwartet ist tausch, bubble, auswaehlen, einfuegen oder quick"},
        {{"quick", dir}, dir + ": ist ein Ordner, kein Dateiname"},
        {{"quick", dir + "/"}, dir + "/: ist ein Ordner, kein Dateiname"},
        {{"quick", dir + "/neu/"},
         dir + "/neu/: den Ordner gibt es nicht; erwartet ist der Name einer Bilddatei, etwa bild.gif"},
        {{"quick", schutz + "/"}, schutz + "/: ist kein Ordner, und der Dateiname fehlt"},
        {{"quick", lang},
         lang + ": lässt sich nicht schreiben (der Name ist zu lang: höchstens " + std::to_string(longest) + " Bytes)"},
        {{"quick", dir + "/fehlt/x.gif"}, dir + "/fehlt/x.gif: lässt sich nicht schreiben (den Ordner gibt es nicht)"},
        {{"quick", "/proc/x.gif"}, "/proc/x.gif: lässt sich nicht schreiben (der Ordner nimmt keine neue Datei an)"},
        {{"quick", schutz},
         schutz + ": ist schreibgeschützt und bleibt, wie sie ist; zum Ersetzen erst den Schutz aufheben (chmod u+w " +
             schutz + ")"},
    };
    const std::set<std::string> before = Entries(dir);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reason);
        const Ergebnis e = Export(row.args);
        EXPECT_EQ(e.status, 2);
        EXPECT_EQ(e.out, "");
        EXPECT_EQ(e.err, "sortierverfahren-gif: " + row.reason + "\n(Hilfe: sortierverfahren-gif --help)\n");
        EXPECT_EQ(Entries(dir), before);
    }
    EXPECT_EQ(ReadFile(schutz), "alt");
    chmod(schutz.c_str(), 0644);
    std::remove(schutz.c_str());
    rmdir(dir.c_str());
}

// "--" ends the options: a file name that begins with a minus is written.
TEST(GifBefehl, TwoMinusesEndTheOptions) {
    const std::string dir = NewFolder();
    const Ergebnis e = RunProgram(GIF_BEFEHL, {"--speed", "16", "--", "einfuegen", "-bild.gif"}, dir);
    EXPECT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(e.err, "");
    EXPECT_EQ(ReadFile(dir + "/-bild.gif").rfind("GIF89a", 0), 0u);
    EXPECT_EQ(Entries(dir), (std::set<std::string>{".", "..", "-bild.gif"}));
    std::remove((dir + "/-bild.gif").c_str());
    rmdir(dir.c_str());
}

// A write that fails on the way (here at the file size limit) is said in
// German with the system's reason; status 1, no file left.
TEST(GifBefehl, AFailedWriteIsSaidInGerman) {
    const std::string dir = NewFolder(), file = dir + "/x.gif";
    const Ergebnis e =
        RunProgram("/bin/bash", {"-c", "trap '' XFSZ; ulimit -f 4; exec \"$0\" einfuegen \"$1\"", GIF_BEFEHL, file});
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.out, "");
    EXPECT_EQ(e.err, "sortierverfahren-gif: " + file +
                         ": das Schreiben misslang (die Datei wird zu groß); eine Datei dieses Namens bleibt, wie sie "
                         "war\n");
    EXPECT_EQ(Entries(dir), (std::set<std::string>{".", ".."}));
    rmdir(dir.c_str());
}

// Help and version that cannot be written (a full disk) are a failure as
// every other failed write: status 1 and one line that says it.
TEST(GifBefehl, HelpAndVersionThatCannotBeWrittenFail) {
    struct Row {
        std::string option, what;
    };
    const Row rows[] = {{"--help", "die Hilfe"}, {"-h", "die Hilfe"}, {"--version", "die Version"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.option);
        const Ergebnis e = RunProgram("/bin/sh", {"-c", "exec \"$0\" \"$1\" >/dev/full", GIF_BEFEHL, row.option});
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.err, "sortierverfahren-gif: " + row.what +
                             " ließ sich nicht ausgeben (kein Platz mehr auf dem Datenträger)\n");
    }
}

// Where the system has no font at all, the digits would be empty boxes: the
// command says so and writes nothing.
TEST(GifBefehl, NoFontsWritesNothing) {
    const std::string dir = NewFolder(), conf = dir + "/fonts.conf", file = dir + "/x.gif";
    {
        std::ofstream f(conf);
        f << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << dir << "/cache</cachedir></fontconfig>\n";
    }
    const Ergebnis e = RunProgram("/usr/bin/env", {"FONTCONFIG_FILE=" + conf, GIF_BEFEHL, "quick", file});
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.out, "");
    EXPECT_EQ(e.err.rfind("sortierverfahren-gif: keine Schrift gefunden, ", 0), 0u) << e.err;
    EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << e.err;
    EXPECT_EQ(ReadFile(file), "");
    EXPECT_EQ(Entries(dir).count("x.gif"), 0u);
    EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
}

// Every name the manual page gives for a procedure, as it shows in a UTF-8
// terminal and in an ASCII one, is one the command takes.
TEST(GifBefehl, TheManualsNamesOfTheProceduresAreTaken) {
    const std::string dir = NewFolder();
    for (const char* charset : {"utf8", "ascii"}) {
        SCOPED_TRACE(charset);
        const std::string shown = dir + "/seite";
        ASSERT_EQ(std::system(("preconv -e utf-8 '" MAN_PAGE "' | groff -man -T" + std::string(charset) +
                               " -P-cbou 2>/dev/null >'" + shown + "'")
                                  .c_str()),
                  0);
        std::string page = ReadFile(shown);
        // The paragraph of VERFAHREN, words only (the page is justified:
        // words stand apart by one space or more).
        for (char& c : page)
            if (c == ',' || c == '(' || c == ')' || c == '\n') c = ' ';
        const std::size_t from = page.find("welches "), to = page.find("DATEI.gif", from);
        ASSERT_NE(from, std::string::npos) << page;
        ASSERT_NE(to, std::string::npos) << page;
        std::istringstream words(page.substr(from, to - from));
        std::vector<std::string> names;
        std::string before;
        for (std::string w; words >> w; before = w)
            if (before == "auch" || w == "tausch" || w == "bubble" || w == "quick" || w.rfind("ausw", 0) == 0 ||
                w.rfind("einf", 0) == 0)
                names.push_back(w);
        EXPECT_GE(names.size(), 7u) << page;
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            const Ergebnis e = Export({"--speed", "16", name, dir + "/x.gif"});
            EXPECT_EQ(e.status, 0) << e.err;
        }
    }
    EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
}

// The example calls in a text: every line that starts with the command and
// ends with a .gif file, apart from the synopsis, split into words.
std::vector<std::vector<std::string>> Examples(const std::string& text) {
    std::vector<std::vector<std::string>> calls;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::string plain;  // the manual page writes a minus as \-
        for (std::size_t i = 0; i < line.size(); ++i)
            if (!(line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '-')) plain += line[i];
        std::istringstream words(plain);
        std::vector<std::string> call;
        for (std::string w; words >> w;) call.push_back(w);
        if (call.size() < 3 || call[0] != "sortierverfahren-gif" || call.back().size() < 5 ||
            call.back().compare(call.back().size() - 4, 4, ".gif") != 0 || plain.find("VERFAHREN") != std::string::npos)
            continue;
        calls.push_back({call.begin() + 1, call.end()});
    }
    return calls;
}

// --version, wherever an option may stand, prints the command's name and the
// release's version on one line and ends with status 0; nothing runs.
TEST(GifBefehl, BothCommandsSayTheReleaseVersion) {
    struct Row {
        const char* exe;
        std::vector<std::string> args;
        std::string name;
    };
    const Row rows[] = {
        {GIF_BEFEHL, {"--version"}, "sortierverfahren-gif"},
        {GIF_BEFEHL, {"--speed", "2", "--version", "quick"}, "sortierverfahren-gif"},
        {TRACE_EXE, {"--version"}, "grafische_darstellung_trace"},
        {TRACE_EXE, {"--at", "0:start", "--version"}, "grafische_darstellung_trace"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.exe + (" " + row.args.front()));
        const Ergebnis r = RunProgram(row.exe, row.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, row.name + " " RELEASE_VERSION "\n");
        EXPECT_EQ(r.err, "");
    }
    // "--version" as a value is no request for the version.
    const std::string dir = NewFolder();
    const Ergebnis r = RunProgram(TRACE_EXE, {"--gif", "--version"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("grafische_darstellung_trace "), std::string::npos) << r.out;
    EXPECT_EQ(Entries(dir), (std::set<std::string>{".", "..", "--version"}));
    std::remove((dir + "/--version").c_str());
    rmdir(dir.c_str());
}

// The examples a teacher copies: each writes outside the source tree, and
// each works (with its file put into a folder of the test's own).
TEST(GifBefehl, ExamplesOfTheHelpAndTheManualPageWork) {
    const Ergebnis help = Export({"--help"});
    ASSERT_EQ(help.status, 0);
    EXPECT_EQ(Export({"-h"}).out, help.out);
    EXPECT_EQ(help.out.rfind("Aufruf: sortierverfahren-gif [OPTIONEN] VERFAHREN DATEI.gif\n", 0), 0u);
    for (const char* word : {"tausch", "bubble", "auswaehlen", "einfuegen", "quick", "--speed", "--scale"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    const std::string page = ReadFile(MAN_PAGE);
    ASSERT_NE(page.find(".TH SORTIERVERFAHREN-GIF 1"), std::string::npos);
    const std::string dir = NewFolder();
    for (const std::string* text : {&help.out, &page}) {
        const auto calls = Examples(*text);
        EXPECT_GE(calls.size(), 3u) << *text;
        for (std::vector<std::string> call : calls) {
            const std::string target = call.back();
            SCOPED_TRACE(target);
            EXPECT_TRUE(target.rfind("~/", 0) == 0 || target.rfind("/tmp/", 0) == 0);
            call.back() = dir + "/" + target.substr(target.rfind('/') + 1);
            const Ergebnis e = Export(call);
            EXPECT_EQ(e.status, 0) << e.err;
            EXPECT_EQ(ReadFile(call.back()).rfind("GIF89a", 0), 0u);
            std::remove(call.back().c_str());
        }
    }
    rmdir(dir.c_str());
}

}  // namespace
