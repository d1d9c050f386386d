// The trace table ("Tracetabelle"): on the row that "Start" sets, each
// procedure's table as the trace driver prints it (--tabelle) is held to the
// procedures' pass tables, copied here by hand; on other rows and in nested
// runs to what holds whatever the row: the last row sorted, each row a
// permutation of the start row, the passes' counts adding up to the run's
// comparisons and exchanges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "TestHilfe.h"
#include "TestHilfeProzess.h"
#include "trace/Tabelle.h"

namespace {

using Cells = std::vector<std::string>;

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> w;
    for (std::string x; in >> x;) w.push_back(x);
    return w;
}

std::string Join(const std::vector<std::string>& v, const char* between = " ") {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : between) + x;
    return s;
}

const char* const kStart = "25 10 18 30 24 12 35 33 18 20";
const char* const kSortiert = "10 12 18 18 20 24 25 30 33 35";

// One pass as a pass table gives it: the row after the pass, the pass's
// comparisons and exchanges, and the exchanges as slot pairs (from 0) in the
// order made, from which the slots whose card changed follow.
struct Pass {
    std::string reihe;
    int vergleiche;  // -1: the pass table does not say
    std::vector<std::pair<int, int>> tausche;
    std::string bereich, pivot;  // Quick Sort
};

// The slots (from 1) whose card is another after the exchanges.
std::string Changed(const std::vector<std::pair<int, int>>& tausche) {
    std::vector<int> karte(10);
    for (int k = 0; k < 10; ++k) karte[static_cast<std::size_t>(k)] = k;
    for (auto [a, b] : tausche) std::swap(karte[static_cast<std::size_t>(a)], karte[static_cast<std::size_t>(b)]);
    std::vector<std::string> s;
    for (int k = 0; k < 10; ++k)
        if (karte[static_cast<std::size_t>(k)] != k) s.push_back(std::to_string(k + 1));
    return Join(s);
}

// The pass tables, on the start row.
std::vector<Pass> Tausch() {
    // Pairs exchanged, j of each exchange of slots j and j+1; 9 comparisons a pass.
    const std::vector<std::pair<std::string, std::vector<int>>> t = {
        {"10 18 25 24 12 30 33 18 20 35", {0, 1, 3, 4, 6, 7, 8}},
        {"10 18 24 12 25 30 18 20 33 35", {2, 3, 6, 7}},
        {"10 18 12 24 25 18 20 30 33 35", {2, 5, 6}},
        {"10 12 18 24 18 20 25 30 33 35", {1, 4, 5}},
        {"10 12 18 18 20 24 25 30 33 35", {3, 4}},
        {kSortiert, {}},
        {kSortiert, {}},
        {kSortiert, {}},
        {kSortiert, {}},
        {kSortiert, {}},
    };
    std::vector<Pass> p;
    for (const auto& [reihe, js] : t) {
        Pass x{reihe, 9, {}, "", ""};
        for (int j : js) x.tausche.push_back({j, j + 1});
        p.push_back(x);
    }
    return p;
}

std::vector<Pass> Bubble() {
    // Pass p compares the pairs 8 down to p: 9 - p comparisons.
    const std::vector<std::pair<std::string, std::vector<int>>> t = {
        {"10 25 12 18 30 24 18 35 33 20", {7, 6, 4, 3, 2, 0}},
        {"10 12 25 18 18 30 24 20 35 33", {8, 7, 5, 4, 1}},
        {"10 12 18 25 18 20 30 24 33 35", {8, 6, 5, 2}},
        {"10 12 18 18 25 20 24 30 33 35", {6, 3}},
        {"10 12 18 18 20 25 24 30 33 35", {4}},
        {"10 12 18 18 20 24 25 30 33 35", {5}},
        {kSortiert, {}},
        {kSortiert, {}},
        {kSortiert, {}},
    };
    std::vector<Pass> p;
    for (std::size_t i = 0; i < t.size(); ++i) {
        Pass x{t[i].first, 9 - static_cast<int>(i), {}, "", ""};
        for (int j : t[i].second) x.tausche.push_back({j, j + 1});
        p.push_back(x);
    }
    return p;
}

std::vector<Pass> Auswaehlen() {
    // Captions before pass i and the chosen slot m; pass i scans slots i to
    // 9 (10 - i comparisons) and exchanges the entries i and m.
    const std::vector<std::pair<std::string, int>> vorher = {
        {"25 10 18 30 24 12 35 33 18 20", 1}, {"10 25 18 30 24 12 35 33 18 20", 5},
        {"10 12 18 30 24 25 35 33 18 20", 8}, {"10 12 18 30 24 25 35 33 18 20", 8},
        {"10 12 18 18 24 25 35 33 30 20", 9}, {"10 12 18 18 20 25 35 33 30 24", 9},
        {"10 12 18 18 20 24 35 33 30 25", 9}, {"10 12 18 18 20 24 25 33 30 35", 8},
        {"10 12 18 18 20 24 25 30 33 35", 8},
    };
    std::vector<Pass> p;
    for (std::size_t i = 0; i < vorher.size(); ++i) {
        const int m = vorher[i].second;
        p.push_back({i + 1 < vorher.size() ? vorher[i + 1].first : kSortiert,
                     10 - static_cast<int>(i),
                     {{static_cast<int>(i), m}},
                     "",
                     ""});
    }
    return p;
}

std::vector<Pass> Einfuegen() {
    // Captions before pass i, the steps and the slot the card comes to rest
    // in; one comparison per step and one more that ends the walk, unless the
    // card reached slot 0.
    struct V {
        std::string reihe;
        int schritte, ruht;
    };
    const std::vector<V> vorher = {
        {"25 10 18 30 24 12 35 33 18 20", 0, 0}, {"25 10 18 30 24 12 35 33 18 20", 1, 0},
        {"10 25 18 30 24 12 35 33 18 20", 1, 1}, {"10 18 25 30 24 12 35 33 18 20", 0, 3},
        {"10 18 25 30 24 12 35 33 18 20", 2, 2}, {"10 18 24 25 30 12 35 33 18 20", 4, 1},
        {"10 12 18 24 25 30 35 33 18 20", 0, 6}, {"10 12 18 24 25 30 35 33 18 20", 1, 6},
        {"10 12 18 24 25 30 33 35 18 20", 5, 3}, {"10 12 18 18 24 25 30 33 35 20", 5, 4},
    };
    std::vector<Pass> p;
    for (std::size_t i = 0; i < vorher.size(); ++i) {
        Pass x{i + 1 < vorher.size() ? vorher[i + 1].reihe : kSortiert,
               vorher[i].schritte + (vorher[i].ruht > 0 ? 1 : 0),
               {},
               "",
               ""};
        for (int k = static_cast<int>(i); k > vorher[i].ruht; --k) x.tausche.push_back({k - 1, k});
        p.push_back(x);
    }
    return p;
}

std::vector<Pass> Quick() {
    // Call (lo, hi), pivot slot m, the exchange of each pass and the row of
    // the range after it. The pass table counts no comparisons.
    struct V {
        int lo, hi, m, a, b;
        std::string bereich;
    };
    const std::vector<V> t = {
        {0, 9, 4, 0, 9, "20 10 18 30 24 12 35 33 18 25"},
        {0, 9, 4, 3, 8, "20 10 18 18 24 12 35 33 30 25"},
        {0, 9, 4, 4, 5, "20 10 18 18 12 24 35 33 30 25"},
        {0, 4, 2, 0, 4, "12 10 18 18 20"},
        {0, 4, 2, 2, 3, "12 10 18 18 20"},
        {0, 2, 1, 0, 1, "10 12 18"},
        {1, 2, 1, 1, 1, "12 18"},
        {3, 4, 3, 3, 3, "18 20"},
        {5, 9, 7, 6, 9, "24 25 33 30 35"},
        {5, 9, 7, 7, 8, "24 25 30 33 35"},
        {5, 7, 6, 6, 6, "24 25 30"},
        {8, 9, 8, 8, 8, "33 35"},
    };
    std::vector<std::string> reihe = Words(kStart);
    std::vector<Pass> p;
    for (const V& v : t) {
        const std::vector<std::string> teil = Words(v.bereich);
        for (int k = v.lo; k <= v.hi; ++k)
            reihe[static_cast<std::size_t>(k)] = teil[static_cast<std::size_t>(k - v.lo)];
        p.push_back({Join(reihe),
                     -1,
                     {{v.a, v.b}},
                     std::to_string(v.lo + 1) + " bis " + std::to_string(v.hi + 1),
                     std::to_string(v.m + 1)});
    }
    return p;
}

// The table the passes make, as cells: "Start" and the start row first.
std::vector<Cells> Expected(int item, const std::vector<Pass>& passes, Cells& kopf) {
    const bool quick = item == 4;
    kopf = {"Durchgang"};
    if (quick) kopf.insert(kopf.end(), {"Bereich", "Pivotplatz"});
    for (int k = 1; k <= 10; ++k) kopf.push_back("Platz " + std::to_string(k));
    kopf.insert(kopf.end(), {"Vergleiche", item == 3 ? "Verschiebungen" : "Vertauschungen", "Geänderte Plätze"});
    std::vector<Cells> rows;
    Cells start = {"Start"};
    if (quick) start.insert(start.end(), {"", ""});
    for (const auto& w : Words(kStart)) start.push_back(w);
    start.insert(start.end(), {"", "", ""});
    rows.push_back(start);
    // Quick Sort numbers the passes within each range.
    int n = 0;
    std::string bereich;
    for (const Pass& p : passes) {
        n = quick && p.bereich != bereich ? 1 : n + 1;
        bereich = p.bereich;
        Cells c = {std::to_string(n)};
        if (quick) c.insert(c.end(), {p.bereich, p.pivot});
        for (const auto& w : Words(p.reihe)) c.push_back(w);
        c.push_back(p.vergleiche < 0 ? "?" : std::to_string(p.vergleiche));
        c.push_back(std::to_string(p.tausche.size()));
        c.push_back(Changed(p.tausche));
        rows.push_back(c);
    }
    return rows;
}

using testhilfe::Output;

// The CSV as a spreadsheet reads it: a byte order mark, rows ending in
// CRLF, cells between semicolons (none of these cells is quoted).
std::vector<Cells> ReadCsv(const std::string& csv, std::string& problem) {
    std::vector<Cells> rows;
    if (csv.rfind("\xEF\xBB\xBF", 0) != 0) problem = "no byte order mark";
    std::size_t at = csv.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (at < csv.size()) {
        const std::size_t end = csv.find("\r\n", at);
        if (end == std::string::npos) {
            problem = "a row without CRLF at byte " + std::to_string(at);
            break;
        }
        Cells c;
        const std::string line = csv.substr(at, end - at);
        for (std::size_t from = 0;;) {
            const std::size_t semi = line.find(';', from);
            c.push_back(line.substr(from, semi == std::string::npos ? std::string::npos : semi - from));
            if (semi == std::string::npos) break;
            from = semi + 1;
        }
        rows.push_back(c);
        at = end + 2;
    }
    return rows;
}

// On the row "Start" sets, each procedure's table from --tabelle equals its
// pass table, cell by cell; the message names the first cell that differs.
TEST(Tracetabelle, EqualsThePassTablesOnTheStartRow) {
    const std::vector<std::pair<int, std::vector<Pass>>> procedures = {
        {0, Tausch()}, {1, Bubble()}, {2, Auswaehlen()}, {3, Einfuegen()}, {4, Quick()}};
    const char* names[] = {"Tausch Sort", "Bubble Sort", "Auswählen Sort", "Einfügen Sort", "Quick Sort"};
    for (const auto& [item, passes] : procedures) {
        SCOPED_TRACE(names[item]);
        const std::string csv =
            Output(std::string(TRACE_EXE) + " --at 0:select=" + std::to_string(item) + " --at 0:start --tabelle");
        std::string problem;
        const std::vector<Cells> got = ReadCsv(csv, problem);
        ASSERT_EQ(problem, "");
        Cells kopf;
        const std::vector<Cells> want = Expected(item, passes, kopf);
        ASSERT_FALSE(got.empty());
        ASSERT_EQ(Join(got[0], ";"), Join(kopf, ";")) << "the column heads";
        for (std::size_t r = 0; r < want.size() && r + 1 < got.size(); ++r)
            for (std::size_t c = 0; c < kopf.size(); ++c) {
                if (want[r][c] == "?") continue;
                const std::string cell = c < got[r + 1].size() ? got[r + 1][c] : "(missing)";
                ASSERT_EQ(cell, want[r][c])
                    << "row " << want[r][0] << " (line " << r + 2 << "), column \"" << kopf[c] << "\"";
            }
        ASSERT_EQ(got.size(), want.size() + 1) << "rows: one per pass after the start row";
    }
}

// The events of one run of item on row, with the procedures' reports.
std::vector<Event> RunOn(int item, const std::vector<std::string>& row, std::vector<trace::Input> inputs = {}) {
    trace::Options o;
    o.row = row;
    o.reports = true;
    o.inputs = {At(0, Action::Select, item), At(0, Action::Start)};
    o.inputs.insert(o.inputs.end(), inputs.begin(), inputs.end());
    return trace::Simulate(o);
}

std::vector<trace::Tabellenzeile> Table(const std::vector<Event>& events) {
    trace::Tabelle t;
    for (const Event& e : events) t.Hoere(e);
    return t.Zeilen();
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<std::string> RowOf(const trace::Tabellenzeile& z) { return {z.reihe.begin(), z.reihe.end()}; }

// Sorted, descending, all equal and ten random rows of the test's own, each
// procedure: the table starts with the row given, ends sorted, every row is a
// permutation of it, one row per pass, and the passes' comparisons and
// exchanges add up to those the run made. A slot whose caption differs from
// the row before is marked changed.
TEST(Tracetabelle, HoldsOnEveryRow) {
    std::vector<std::vector<std::string>> rows = {Words("10 12 18 18 20 24 25 30 33 35"),
                                                  Words("99 88 77 66 55 44 33 22 11 10"),
                                                  Words("42 42 42 42 42 42 42 42 42 42")};
    std::mt19937 zufall(31);
    for (int n = 0; n < 10; ++n) {
        std::vector<std::string> r;
        for (int k = 0; k < 10; ++k) r.push_back(std::to_string(10 + static_cast<int>(zufall() % 90)));
        rows.push_back(r);
    }
    for (int item = 0; item <= 4; ++item)
        for (const auto& row : rows) {
            SCOPED_TRACE("item " + std::to_string(item) + ", row " + Join(row));
            const std::vector<Event> events = RunOn(item, row);
            const auto zeilen = Table(events);
            ASSERT_EQ(static_cast<int>(zeilen.size()), 1 + CountOf(events, Event::Pass));
            EXPECT_EQ(zeilen[0].durchgang, -1);
            EXPECT_EQ(RowOf(zeilen[0]), row) << "the start row";
            std::vector<std::string> sortiert = Sorted(row);
            const trace::FinalState& ende = Final(events);
            EXPECT_EQ(RowOf(zeilen.back()), std::vector<std::string>(ende.caption.begin(), ende.caption.end()))
                << "the last row is the row the run left";
            // Quick Sort's pivot is a slot, not a card: an exchange that moves
            // the pivot's card away can leave a row of the user's unsorted (on
            // four of the ten random rows here). The others sort every row.
            if (item != 4 || std::is_sorted(row.begin(), row.end()) || std::is_sorted(row.rbegin(), row.rend())) {
                EXPECT_EQ(RowOf(zeilen.back()), sortiert) << "the last row";
            }
            int vergleiche = 0, tausche = 0;
            for (std::size_t i = 0; i < zeilen.size(); ++i) {
                EXPECT_EQ(Sorted(RowOf(zeilen[i])), sortiert) << "row " << i << " is no permutation of the start row";
                vergleiche += zeilen[i].vergleiche;
                tausche += zeilen[i].tausche;
                if (i == 0) continue;
                EXPECT_EQ(zeilen[i].von, zeilen[i - 1].bis) << "row " << i << " begins where the one before ends";
                for (std::size_t k = 0; k < 10; ++k) {
                    if (zeilen[i].reihe[k] != zeilen[i - 1].reihe[k]) {
                        EXPECT_TRUE(zeilen[i].geaendert[k]) << "row " << i << ", slot " << k + 1;
                    }
                }
            }
            EXPECT_EQ(vergleiche, CountOf(events, Event::Compare));
            EXPECT_EQ(tausche, CountOf(events, Event::Swap));
            std::uint64_t schluss = 0;
            for (const Event& e : events)
                if (e.type == Event::RunEnd) schluss = e.t;
            EXPECT_EQ(zeilen.back().bis, schluss) << "the last pass ends with the run";
        }
}

// A "Start" during a run: the nested run has rows of its own, from a start
// row of its own, and the CSV says which run each row belongs to; both runs
// end sorted and the counts still add up.
TEST(Tracetabelle, KeepsTheRunsOfANestedStartApart) {
    for (int item = 0; item <= 4; ++item) {
        SCOPED_TRACE(item);
        const std::vector<Event> events = RunOn(item, Words(kStart), {At(4200, Action::Start)});
        const auto zeilen = Table(events);
        int vergleiche = 0, tausche = 0, starts = 0;
        for (const auto& z : zeilen) {
            vergleiche += z.vergleiche;
            tausche += z.tausche;
            if (z.durchgang < 0) {
                ++starts;
                EXPECT_EQ(Join(RowOf(z)), kStart) << "run " << z.lauf;
            }
        }
        EXPECT_EQ(starts, 2);
        for (std::size_t i = 1; i < zeilen.size(); ++i)
            EXPECT_LE(zeilen[i - 1].bis, zeilen[i].bis) << "the rows in the order their passes ended, row " << i;
        EXPECT_EQ(vergleiche, CountOf(events, Event::Compare));
        EXPECT_EQ(tausche, CountOf(events, Event::Swap));
        // The nested run, inside which no other began, ends sorted; the outer
        // one goes on on the row the nested run reset and sorted, and its last
        // row is the row the program leaves.
        const trace::Tabellenzeile* last[3] = {};
        for (const auto& z : zeilen) last[z.lauf == 2 ? 2 : 1] = &z;
        ASSERT_TRUE(last[1] != nullptr && last[2] != nullptr);
        EXPECT_EQ(Join(RowOf(*last[2])), kSortiert) << "the last row of the nested run";
        const trace::FinalState& ende = Final(events);
        EXPECT_EQ(RowOf(*last[1]), std::vector<std::string>(ende.caption.begin(), ende.caption.end()));
        const trace::Tabellenzellen c = trace::Zellen(zeilen);
        ASSERT_EQ(c.kopf[0], "Lauf");
        EXPECT_EQ(c.zeilen.front()[0], "1");
        EXPECT_EQ(c.zeilen.back()[0], "1") << "the outer run goes on after the nested one";
        // The nested run starts from the row "Start" sets and nothing
        // interrupts it: its rows are those of the same run alone.
        const trace::Tabellenzellen allein = trace::Zellen(Table(RunOn(item, Words(kStart))));
        std::vector<std::vector<std::string>> zwei;
        for (const auto& z : c.zeilen)
            if (z[0] == "2") zwei.push_back(std::vector<std::string>(z.begin() + 1, z.end()));
        EXPECT_EQ(zwei, allein.zeilen) << "the nested run's rows";
    }
}

// A cell with a semicolon, a quote or a line break is quoted, its quotes
// doubled; every other cell stands as it is.
TEST(Tracetabelle, QuotesOnlyWhatASpreadsheetWouldMisread) {
    trace::Tabellenzellen c;
    c.kopf = {"a;b", "Plätze"};
    c.zeilen = {{"x\"y", "1 2"}, {"z\r\nw", ""}};
    EXPECT_EQ(trace::Csv(c), "\xEF\xBB\xBF\"a;b\";Plätze\r\n\"x\"\"y\";1 2\r\n\"z\r\nw\";\r\n");
}

// --tabelle takes the place of the timeline; with --reports it is refused.
TEST(Tracetabelle, IsPrintedInPlaceOfTheTimeline) {
    const std::string csv = Output(std::string(TRACE_EXE) + " --at 0:start --tabelle");
    EXPECT_EQ(csv.find("{\"t\""), std::string::npos);
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF"
                        "Durchgang;Platz 1;",
                        0),
              0u)
        << csv;
    const std::string refused = Output(std::string(TRACE_EXE) + " --at 0:start --tabelle --reports 2>&1; echo $?");
    EXPECT_NE(refused.find("--reports"), std::string::npos) << refused;
    EXPECT_EQ(refused.substr(refused.size() - 2), "2\n") << refused;
}

}  // namespace
