// What the narrator says during runs, on the simulated clock: the sentences,
// when they are published and how far behind the picture they fall, with
// speech taking as long as the narrator plans for.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Erzaehler.h"
#include "TestHilfe.h"

namespace {

struct Gesagt {
    std::uint32_t t, bild;
    std::string text;
};

// The narrator's sentences of one simulation, with their virtual times.
std::vector<Gesagt> Hoere(const trace::Options& o) {
    std::vector<Gesagt> out;
    const THoerer hoerer([&out](const TBericht& b) {
        if (b.Art == TArt::Gesagt) out.push_back({b.Tick, b.Bild, b.Text});
    });
    trace::Simulate(o);
    return out;
}
std::vector<Gesagt> Hoere(std::vector<trace::Input> inputs) {
    trace::Options o;
    o.inputs = std::move(inputs);
    return Hoere(o);
}
std::vector<Gesagt> HoereLauf(int item) { return Hoere({At(0, Action::Select, item), At(0, Action::Start)}); }

const char* const kNamen[] = {"Tausch Sort", "Bubble Sort", "Auswählen Sort", "Einfügen Sort", "Quick Sort"};

TEST(Erzaehler, EachRunBeginsWithItsFirstSteps) {
    struct Case {
        int item;
        std::vector<std::pair<std::uint32_t, std::string>> first;  // (virtual ms, sentence)
    };
    const std::vector<Case> cases = {
        {0,
         {{0, "Tausch Sort beginnt. Durchgang 1."},
          {2504, "25 größer als 10, tauschen."},
          {5510, "25 größer als 18, tauschen."},
          {9518, "30 größer als 24, tauschen."}}},
        {1,
         {{0, "Bubble Sort beginnt. Durchgang 1, von rechts."},
          {3506, "33 größer als 18, tauschen."},
          {7013, "35 größer als 18, tauschen."}}},
        {2,
         {{0, "Auswählen Sort beginnt. Durchgang 1: kleinste ab Platz 1."},
          {4508, "12 ist nicht kleiner."},
          {6512, "Die kleinste, 10, kommt auf Platz 1."},
          {10018, "Durchgang 2: kleinste ab Platz 2."}}},
        {3,
         {{0, "Einfügen Sort beginnt. Durchgang 1: 25 einfügen."},
          {4507, "10 auf Platz 1. Durchgang 3: 18 einfügen."}}},
        {4, {{0, "Quick Sort beginnt. Pivot 24."}, {2405, "25 und 20 tauschen."}, {8922, "10 kleiner als 24."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kNamen[c.item]);
        const std::vector<Gesagt> got = HoereLauf(c.item);
        ASSERT_GE(got.size(), c.first.size());
        for (std::size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_EQ(got[i].text, c.first[i].second);
            EXPECT_EQ(got[i].t, c.first[i].first) << got[i].text;
        }
    }
}

TEST(Erzaehler, EachRunEndsWithTheRowReadOut) {
    for (int item = 0; item < 5; ++item) {
        const std::vector<Gesagt> got = HoereLauf(item);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back().text, std::string(kNamen[item]) + " fertig: 10, 12, 18, 18, 20, 24, 25, 30, 33, 35.");
    }
}

// Speech that takes as long as planned never falls more than a few seconds
// behind the picture: a sentence is published only while the one before it
// has at most a second to go, and what grew stale in the meantime is left out.
TEST(Erzaehler, SpeechKeepsUpWithThePicture) {
    for (int item = 0; item < 5; ++item) {
        SCOPED_TRACE(kNamen[item]);
        std::int64_t frei = 0;  // when planned speech ends
        std::int64_t groesster = 0;
        const std::vector<Gesagt> got = HoereLauf(item);
        for (std::size_t i = 0; i + 1 < got.size(); ++i) {  // the last one, the end, is never held back
            const Gesagt& g = got[i];
            EXPECT_LE(frei - std::int64_t(g.t), 1000) << g.text;
            const std::int64_t beginnt = std::max<std::int64_t>(frei, g.t);
            groesster = std::max<std::int64_t>(groesster, beginnt - g.bild);
            frei = beginnt + Sprechdauer(g.text);
        }
        EXPECT_LE(groesster, 4000);
        // Far fewer sentences than steps: the picture makes a step every 300 to 2000 ms.
        EXPECT_LT(got.size() * 2000, 102500u);
    }
}

// A comparison that changes nothing is said at the moment it is shown, or
// not at all.
TEST(Erzaehler, SideRemarksAreNeverLate) {
    int kleiner = 0;
    for (const Gesagt& g : HoereLauf(0)) {
        if (g.text.find("kleiner als") == std::string::npos && g.text.find(" gleich ") == std::string::npos) continue;
        ++kleiner;
        EXPECT_EQ(g.t, g.bild) << g.text;
    }
    // Tausch Sort makes 90 comparisons, 22 of them with an exchange.
    EXPECT_GT(kleiner, 0);
    EXPECT_LT(kleiner, 90 - 22);
}

TEST(Erzaehler, NestedRunIsSaidAsSuch) {
    const std::vector<Gesagt> got =
        Hoere({At(0, Action::Select, 0), At(0, Action::Start), At(5000, Action::Select, 1), At(5000, Action::Start)});
    std::vector<std::string> texte;
    for (const Gesagt& g : got) texte.push_back(g.text);
    const auto hat = [&](const std::string& s) {
        for (const std::string& t : texte)
            if (t.find(s) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(hat("Neuer Lauf mitten im Lauf: Bubble Sort beginnt."));
    EXPECT_TRUE(hat("Innerer Lauf fertig: 10, 12, 18, 18, 20, 24, 25, 30, 33, 35. Tausch Sort läuft weiter."));
    ASSERT_FALSE(texte.empty());
    EXPECT_EQ(texte.back().rfind("Tausch Sort fertig: ", 0), 0u) << texte.back();
}

// A burst of clicks on "Start" during a run nests runs faster than speech
// can follow. The burst is said once, short, with the depth it reached, and
// the narration stays within a few seconds of the picture for the whole
// nested play, to the end of the outermost run.
TEST(Erzaehler, BurstOfStartsIsSaidOnce) {
    struct Case {
        const char* name;
        int clicks;
        std::uint64_t abstand;  // ms between the clicks
        int neu;                // how often a new run is told; -1: as speech allows
        std::string satz;       // the last that is told of the new runs
        bool abgewiesen;        // the clicks reached the most runs the program allows
    };
    const std::string kTiefe4 = "Neuer Lauf mitten im Lauf, Tiefe 4: Tausch Sort.";
    const std::string kTiefe21 = "Neuer Lauf mitten im Lauf, Tiefe 21: Tausch Sort.";
    const std::string kTiefe64 = "Neuer Lauf mitten im Lauf, Tiefe 64: Tausch Sort.";
    const std::vector<Case> cases = {
        {"3 clicks at once", 3, 0, 1, kTiefe4, false},
        {"3 clicks 100 ms apart", 3, 100, 1, kTiefe4, false},
        {"70 clicks at once", 70, 0, 1, kTiefe64, true},
        {"70 clicks 30 ms apart", 70, 30, 1, kTiefe64, true},
        // Clicking on and on, each click before the last run's first wait
        // has passed: the depth is told every few seconds.
        {"20 clicks 700 ms apart", 20, 700, -1, kTiefe21, false},
        // Each run gets past its first wait: told as speech allows.
        {"20 clicks 1500 ms apart", 20, 1500, -1, kTiefe21, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<trace::Input> inputs = {At(0, Action::Select, 0), At(0, Action::Start)};
        for (int k = 0; k < c.clicks; ++k) inputs.push_back(At(5000 + k * c.abstand, Action::Start));
        const std::vector<Gesagt> got = Hoere(inputs);
        int neu = 0, abgewiesen = 0;
        std::string zuletzt;  // the last that was told of new runs
        std::int64_t frei = 0, groesster = 0;
        for (std::size_t i = 0; i < got.size(); ++i) {
            const Gesagt& g = got[i];
            for (auto p = g.text.find("Neuer Lauf"); p != std::string::npos; p = g.text.find("Neuer Lauf", p + 1)) {
                ++neu;
                zuletzt = g.text.substr(p, g.text.find('.', p) + 1 - p);
            }
            abgewiesen += g.text.find("Zu viele Läufe") != std::string::npos;
            if (i + 1 < got.size()) {
                EXPECT_LE(frei - std::int64_t(g.t), 1000) << g.text;
            }
            const std::int64_t beginnt = std::max<std::int64_t>(frei, g.t);
            groesster = std::max<std::int64_t>(groesster, beginnt - g.bild);
            frei = beginnt + Sprechdauer(g.text);
        }
        if (c.neu >= 0) {
            EXPECT_EQ(neu, c.neu);
        }
        EXPECT_LE(neu, c.clicks * int(c.abstand) / 2000 + 2);
        EXPECT_EQ(zuletzt, c.satz);
        EXPECT_EQ(abgewiesen, c.abgewiesen ? 1 : 0);
        // An inner run's end reads the row out (13 s of speech); what the
        // resumed run shows meanwhile comes at most 6 s late.
        EXPECT_LE(groesster, 6000);
        // Every run but the outermost ends as an inner run, and is said so.
        int innere = 0;
        for (const Gesagt& g : got)
            for (auto p = g.text.find("Innerer Lauf fertig"); p != std::string::npos;
                 p = g.text.find("Innerer Lauf fertig", p + 1))
                ++innere;
        EXPECT_EQ(innere, c.abgewiesen ? 63 : c.clicks);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back().text.rfind("Tausch Sort fertig: ", 0), 0u) << got.back().text;
    }
}

TEST(Erzaehler, StartWithoutProcedure) {
    const std::vector<Gesagt> got = Hoere({At(0, Action::Select, -1), At(0, Action::Start)});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].text, "Kein Verfahren gewählt: die Reihe wird zurückgesetzt.");
}

// The narrator plans with numbers as they are spoken.
TEST(Erzaehler, NumbersCountAsSpokenWords) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"10", "zehn"},
        {"12", "zwölf"},
        {"18", "achtzehn"},
        {"21", "einundzwanzig"},
        {"25", "fünfundzwanzig"},
        {"30", "dreißig"},
        {"Pivot 24.", "Pivot vierundzwanzig."},
    };
    for (const auto& [ziffern, worte] : cases) EXPECT_EQ(Sprechdauer(ziffern), Sprechdauer(worte)) << ziffern;
    EXPECT_LT(Sprechdauer("Durchgang 2."), Sprechdauer("25 größer als 10, tauschen."));
}

// ---------------------------------------------------------------------------
// The golden transcripts: every sentence of each procedure's run on three
// rows, with the virtual times at which it was published and at which the
// picture showed what it tells of, recorded once and reviewed
// (tests/erzaehler/saetze.tsv).

struct Aufnahme {
    const char* name;
    int item;
    std::vector<std::string> row;  // empty: the layout's
};
const std::vector<std::string> kAbsteigend = {"99", "98", "97", "96", "95", "94", "93", "92", "91", "90"};
const std::vector<std::string> kGleich(10, "50");
const std::vector<Aufnahme> kAufnahmen = {
    {"tausch/start", 0, {}},
    {"bubble/start", 1, {}},
    {"auswaehlen/start", 2, {}},
    {"einfuegen/start", 3, {}},
    {"quick/start", 4, {}},
    {"tausch/absteigend", 0, kAbsteigend},
    {"bubble/absteigend", 1, kAbsteigend},
    {"auswaehlen/absteigend", 2, kAbsteigend},
    {"einfuegen/absteigend", 3, kAbsteigend},
    {"quick/absteigend", 4, kAbsteigend},
    {"tausch/gleich", 0, kGleich},
    {"bubble/gleich", 1, kGleich},
    {"auswaehlen/gleich", 2, kGleich},
    {"einfuegen/gleich", 3, kGleich},
    {"quick/gleich", 4, kGleich},
};

// One line of the table: run, ms published, ms of the picture, sentence.
std::string Zeile(const std::string& lauf, const Gesagt& g) {
    return lauf + "\t" + std::to_string(g.t) + "\t" + std::to_string(g.bild) + "\t" + g.text;
}

std::vector<Gesagt> HoereAufnahme(const Aufnahme& a) {
    trace::Options o;
    o.row = a.row;
    o.inputs = {At(0, Action::Select, a.item), At(0, Action::Start)};
    return Hoere(o);
}

// The table's lines by run, in order.
std::map<std::string, std::vector<std::string>> LiesSaetze() {
    std::ifstream in(ERZAEHLER_SAETZE);
    std::map<std::string, std::vector<std::string>> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        out[line.substr(0, line.find('\t'))].push_back(line);
    }
    return out;
}

TEST(Erzaehler, EachRunSaysWhatItsTranscriptRecords) {
    const auto tabelle = LiesSaetze();
    ASSERT_TRUE(std::ifstream(ERZAEHLER_SAETZE)) << "cannot read " << ERZAEHLER_SAETZE;
    std::string neu;  // the table as the narrator says it now
    bool gleich = true;
    for (const Aufnahme& a : kAufnahmen) {
        SCOPED_TRACE(a.name);
        std::vector<std::string> got;
        for (const Gesagt& g : HoereAufnahme(a)) got.push_back(Zeile(a.name, g));
        for (const std::string& z : got) neu += z + "\n";
        const auto it = tabelle.find(a.name);
        const std::vector<std::string> want = it == tabelle.end() ? std::vector<std::string>{} : it->second;
        std::size_t i = 0;
        while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
        if (i < want.size() || i < got.size()) {
            gleich = false;
            ADD_FAILURE() << "first difference at sentence " << i + 1 << " of " << a.name
                          << "\n  recorded: " << (i < want.size() ? want[i] : "(none)")
                          << "\n  said now: " << (i < got.size() ? got[i] : "(none)");
        }
    }
    for (const auto& [lauf, zeilen] : tabelle)
        EXPECT_TRUE(
            std::any_of(kAufnahmen.begin(), kAufnahmen.end(), [&](const Aufnahme& a) { return lauf == a.name; }))
            << "the table records a run no test makes: " << lauf;
    if (!gleich) {
        std::ofstream("saetze.neu.tsv") << neu;
        std::printf("the transcripts as said now: %s/saetze.neu.tsv\n", std::filesystem::current_path().c_str());
    }
}

// The user's guide quotes the first 30 seconds of each procedure on the
// start row from the table, sentence for sentence.
TEST(Erzaehler, TheGuideQuotesTheTranscripts) {
    const auto tabelle = LiesSaetze();
    std::ifstream in(VORLESER_MD);
    ASSERT_TRUE(in) << VORLESER_MD;
    const char* const kurz[] = {"tausch", "bubble", "auswaehlen", "einfuegen", "quick"};
    int zeilen = 0;
    std::string line;
    while (std::getline(in, line)) {
        for (int item = 0; item < 5; ++item) {
            if (line.rfind(std::string("| ") + kNamen[item] + " | ", 0) != 0) continue;
            ++zeilen;
            std::vector<std::string> zitiert;
            for (auto p = line.find("„"); p != std::string::npos; p = line.find("„", p)) {
                p += std::string("„").size();
                const auto e = line.find("“", p);
                zitiert.push_back(line.substr(p, e - p));
            }
            std::vector<std::string> want;
            const auto it = tabelle.find(std::string(kurz[item]) + "/start");
            ASSERT_NE(it, tabelle.end()) << kNamen[item];
            for (const std::string& z : it->second) {
                std::istringstream f(z);
                std::string lauf, t, bild, text;
                std::getline(f, lauf, '\t');
                std::getline(f, t, '\t');
                std::getline(f, bild, '\t');
                std::getline(f, text);
                if (std::stoul(t) <= 30000) want.push_back(text);
            }
            EXPECT_EQ(zitiert, want) << kNamen[item];
        }
    }
    EXPECT_EQ(zeilen, 5);
}

}  // namespace
