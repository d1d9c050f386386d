// The monkey: seeded random input schedules for the simulated clock, run
// through the real form, with a checker that watches the timeline and the
// live slot table and says what went wrong first.
#pragma once

#include <cstdint>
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
};

// The same seed always gives the same plan.
Plan MakePlan(std::uint64_t seed);

// The trace driver's command line that replays the plan.
std::string CommandLine(const Plan& plan);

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

private:
    void Fail(std::uint64_t t, const std::string& what);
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
};

struct Verdict {
    bool ok = true;
    std::string problem;
    Figures figures;
};

// Runs the plan through trace::Simulate and checks it.
Verdict Check(const Plan& plan);

}  // namespace monkey
