// Shared fixtures of the tests: running the program on the simulated clock
// and replaying its timeline into the state of the row.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "trace/Simulation.h"

using trace::Action;
using trace::Event;

// The row as the timeline shows it: panels by slot, their captions, places
// and colours, and the pointers.
struct Row {
    std::array<std::string, 10> karten, caption, color;
    std::array<int, 10> left{}, top{};
    int o = 44, x = 44;
    std::string Captions() const;  // "25 10 18 ..."
};

// Rebuilds the row from the layout and the timeline's writes and swaps.
class Replay {
public:
    // The layout's row, or the captions of Panel01 to Panel10 given (--row).
    explicit Replay(const std::vector<std::string>& row = {});
    void Apply(const Event& e);
    Row Now() const;
    std::int64_t waited = 0;  // sum of the waits' ms so far
    int waits = 0;

private:
    struct Card {
        std::string caption, color;
        int left = 0, top = 0;
    };
    std::map<std::string, Card> cards_;
    std::array<std::string, 10> slots_;
    int o_ = 44, x_ = 44;
};

trace::Input At(std::uint64_t t, Action a, int item = 0);
trace::Input CallAt(std::uint64_t t, std::function<void()> f);
std::vector<Event> Simulate(std::vector<trace::Input> inputs, std::uint32_t tickStart = 0);
// Selects item and clicks "Start" at time 0.
std::vector<Event> RunItem(int item);

std::int64_t SumOfWaits(const std::vector<Event>& events);
int CountOf(const std::vector<Event>& events, Event::Type type);
const trace::FinalState& Final(const std::vector<Event>& events);
const trace::FinalState& Final(std::vector<Event>&& events) = delete;  // would dangle
std::string PanelName(int n);  // 5 -> "Panel05"
// The ten names Panel01 to Panel10 in the order given by numbers 1 to 10.
std::array<std::string, 10> Panels(std::array<int, 10> numbers);

extern const std::array<int, 10> kLayoutLeft;  // 28, 86, 145, ...

// One pass of a procedure: the timeline from one Warte(1000) that opens a
// pass to the next (Tausch, Bubble, Auswählen and Einfügen Sort open every
// pass with the only wait of 1000 ms they make).
struct Pass {
    Row before, after;
    std::vector<std::pair<int, int>> swaps;    // slot pairs exchanged, in order
    std::vector<std::string> limeCards;        // cards coloured lime
    std::vector<std::pair<std::string, int>> leftWrites;  // (card, new Left) in order
    std::vector<std::string> dropped;          // cards whose Top grew by 70
    std::int64_t waited = 0;                   // ms of waits within the pass
    int waits = 0;
    std::int64_t waitedSoFar = 0;              // ms of waits from the run's start to the pass's end
    int oLeft = -1;                            // where O stands at the pass's end
};
// The passes of the first run in the timeline.
std::vector<Pass> Passes(const std::vector<Event>& events);

// Compact text of the writes, swaps and waits, e.g. "501 Panel02.Top=223", "2505 swap 0 1", "0 wait 500".
std::vector<std::string> Steps(const std::vector<Event>& events, bool withWaits = false);
