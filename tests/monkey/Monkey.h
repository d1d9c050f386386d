// The monkey: seeded random input schedules for the simulated clock, run
// through the real form, with a checker that watches the timeline and the
// live slot table and says what went wrong first.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "../TestHilfe.h"
#include "trace/Simulation.h"

namespace monkey {

// One schedule: what the trace driver's command line would say.
struct Plan {
    std::uint64_t seed = 0;
    std::uint32_t tickStart = 0;
    std::vector<trace::Input> inputs;  // start, select (-1 to 4) and close only, in order of t
    std::vector<std::string> row;      // the cards' captions in place of the layout's (empty: the layout's)
};

// The same seed always gives the same plan.
Plan MakePlan(std::uint64_t seed);

// The trace driver's command line that replays the plan.
std::string CommandLine(const Plan& plan, const std::string& program = "grafische_darstellung_trace");

// A run during which no other run began (at any depth): its procedure,
// the captions of the row it sorts (slot by slot, "25 10 18 ..."), and its
// timeline from its beginning to its end, in times from its beginning and
// with each card named by the slot it held when the run began ("K0" to
// "K9"), so that runs of one procedure on one row compare wherever they
// happen. Exact: every line; loose: only what the run does to the row (its
// exchanges, colours and captions, in order), for runs that begin with cards
// away from their places (moved by an outer run), whose moves and waits
// follow the places.
struct Einzellauf {
    int item = 0;
    std::string row;
    long lines = 0;
    std::string exact, loose;  // FNV-1a 64 of the lines, each ended by a newline
    bool inPlace = true;       // every card stood at its place of the layout when the run began
};

// The recorded single runs (einzellaeufe.tsv: item, row, lines, exact and
// loose digest). Once loaded, the checker holds every run that nested
// nothing to the recorded one for its procedure and row; false if the file
// cannot be read.
bool LoadSingleRuns(const std::string& path);

struct Figures {
    std::uint64_t schedules = 0;
    std::uint64_t inputs = 0;        // inputs delivered
    std::uint64_t runs = 0;          // runs begun
    std::uint64_t nested = 0;        // runs begun inside another run
    std::uint64_t refused = 0;       // clicks refused at the cap
    int deepest = 0;                 // deepest nesting seen
    std::uint64_t virtualMs = 0;     // simulated time
    std::uint64_t failures = 0;
    void Add(const Figures& f);
};

// Watches one program run. Feed it every timeline event (Event) and call
// AfterInput after each delivered input, while the form exists. The first
// broken rule is kept in Problem(); later ones are ignored.
class Checker {
public:
    explicit Checker(const Plan& plan);
    void Event(const trace::Event& e);
    // The live state right after input number index of the plan was handled.
    void AfterInput(std::size_t index);
    // Call once the run is over: checks that the timeline ended properly.
    void Finish();
    bool Ok() const { return problem_.empty(); }
    const std::string& Problem() const { return problem_; }
    const Figures& Counts() const { return figures_; }
    // The runs that nested nothing, in order.
    const std::vector<Einzellauf>& SingleRuns() const { return singles_; }

    // Keeps the first problem only.
    void Fail(std::uint64_t t, const std::string& what);

private:
    void CheckLiveRow(std::uint64_t t);
    const Plan& plan_;
    std::string problem_;
    Figures figures_;
    Replay replay_;                    // the row as the timeline tells it
    std::vector<int> stack_;           // depths of the runs in progress
    std::size_t delivered_ = 0;        // inputs seen on the timeline
    int item_ = 0;                     // the radio group's item as the inputs left it
    bool closeDelivered_ = false;
    bool exited_ = false;
    bool final_ = false;
    bool expectRun_ = false;           // a start was delivered: a run must begin or be refused next
    bool expectExit_ = false;          // the program must end with the next event
    std::uint64_t lastT_ = 0;
    std::uint64_t exitT_ = 0;
    // The runs in progress, innermost last; their timelines while nothing nested in them.
    struct Lauf {
        bool nested = false, rowKnown = false;
        std::uint64_t t0 = 0;
        Einzellauf run;
        std::map<std::string, std::string> slotOf;  // card -> "K<slot at the run's beginning>"
        std::string exact, loose;
        // Quick Sort: the range [lo, hi] whose partition is in progress (O
        // and X set on its ends, then the pivot coloured aqua), and the
        // pointer just set with its slot ('O', 'X' or 0; 'S' after O and X).
        int lo = -1, hi = -1, startO = -1, pointerSlot = -1;
        char last = 0;
    };
    void CheckScan(Lauf& l, const trace::Event& e);
    std::vector<Lauf> laeufe_;
    std::vector<Einzellauf> singles_;
    void SingleRunEnded(std::uint64_t t);
};

struct Verdict {
    bool ok = true;
    std::string problem;
    Figures figures;
    std::vector<Einzellauf> singles;
};

// The run of item on row (captions slot by slot) by itself: chosen and
// started at 0. Problem is empty unless that run broke a rule.
Einzellauf SingleRun(int item, const std::string& row, std::string& problem);

// Holds the single runs to their oracles (on by default): sorted at their
// end, and as recorded once the table is loaded.
void CompareSingleRuns(bool on);

// Runs the plan through trace::Simulate and checks it.
Verdict Check(const Plan& plan);

}  // namespace monkey
