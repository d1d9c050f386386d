// The trace table of a run ("Tracetabelle"): the row as "Start" set it, then
// one row per pass with the captions by slot after that pass, the slots whose
// card changed, and the pass's comparisons and exchanges. It is read from the
// timeline with the procedures' reports (Options::reports), as the run made
// them: a pass ends where the next one of its run begins or where its run
// ends. The trace drivers print it as CSV (--tabelle); the Zeitleiste shows
// it, saves it as the same CSV and prints it as a worksheet.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "trace/Simulation.h"

namespace trace {

struct Tabellenzeile {
    int lauf = 1;        // the run, counted from 1 in the order the runs began
    int item = 0;        // its procedure (-1: none chosen)
    int durchgang = -1;  // -1: the row as "Start" set it; else the pass from 0 (Quick Sort: within its range)
    int lo = -1, hi = -1, pivot = -1;   // Quick Sort: the range and its pivot slot
    std::array<std::string, 10> reihe;  // the captions by slot at the pass's end
    std::array<bool, 10> geaendert{};   // the slot holds another card than at the pass's beginning
    int vergleiche = 0;                 // comparisons reported during the pass
    int tausche = 0;                    // exchanges of two slots during the pass (shifts in Einfügen Sort)
    std::uint64_t von = 0, bis = 0;     // the pass begins at von and ends at bis (virtual ms)
};

// Listens to a timeline, event by event, and builds its rows. Comparisons
// and exchanges count for the pass of the innermost run in progress; a pass
// during which a nested run began ends after that run's rows, with the row
// that run left.
class Tabelle {
public:
    Tabelle();
    void Hoere(const Event& e);
    // The rows in the order their passes ended (in a single run, the order
    // they began); a pass still open ends at the last event heard.
    std::vector<Tabellenzeile> Zeilen() const;

private:
    struct Lauf {
        std::size_t zeile;           // its open row
        std::array<int, 10> anfang;  // the cards by slot when that row began
        int lo = -1, hi = -1, pivot = -1;
    };
    void Schliesse(const Lauf& l, std::uint64_t t);
    void Oeffne(Lauf& l, int durchgang, std::uint64_t t);

    std::vector<Tabellenzeile> zeilen_;
    std::vector<Lauf> laeufe_;             // in progress, innermost last
    std::array<std::string, 10> caption_;  // of Panel01 to Panel10
    std::array<int, 10> karten_;           // the slot table: card 0 to 9 by slot
    int begonnen_ = 0;
    std::uint64_t zuletzt_ = 0;
};

// The table as cells: the German column heads and each row's texts, as the
// CSV and the page show them. Columns: "Lauf" (only if the timeline has more
// than one run), "Durchgang", "Bereich" and "Pivotplatz" (only if a run is
// Quick Sort's), "Platz 1" to "Platz 10", "Vergleiche", "Vertauschungen"
// ("Verschiebungen" when every run is Einfügen Sort's), "Geänderte Plätze".
// Slots are numbered from 1, as the page names them.
struct Tabellenzellen {
    std::vector<std::string> kopf;
    std::vector<std::vector<std::string>> zeilen;
    std::size_t platz1 = 0;  // the column of "Platz 1"
};
Tabellenzellen Zellen(const std::vector<Tabellenzeile>& zeilen);

// The cells as CSV for spreadsheet programs in German locales: UTF-8 with a
// byte order mark, semicolons between cells, CRLF after each row, a cell
// quoted only if it holds a semicolon, a quote or a line break.
std::string Csv(const Tabellenzellen& zellen);
// The CSV of the rows a table has heard so far (what --tabelle prints).
std::string Csv(const Tabelle& tabelle);
// A sink that hands every event to the table.
Sink Hoerer(Tabelle& tabelle);

// The rows for the page, as JSON: {"kopf":[...],"platz1":N,"zeilen":[{"z":[cells],
// "neu":[slots changed, from 0],"von":ms,"bis":ms},...]}.
std::string Json(const std::vector<Tabellenzeile>& zeilen, const Tabellenzellen& zellen);

}  // namespace trace
