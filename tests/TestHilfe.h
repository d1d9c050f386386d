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
    Replay();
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
std::vector<Event> Run(std::vector<trace::Input> inputs, std::uint32_t tickStart = 0);
// Selects item and clicks "Start" at time 0.
std::vector<Event> RunItem(int item);

std::int64_t SumOfWaits(const std::vector<Event>& events);
int CountOf(const std::vector<Event>& events, Event::Type type);
const trace::FinalState& Final(const std::vector<Event>& events);
// The ten names Panel01 to Panel10 in the order given by numbers 1 to 10.
std::array<std::string, 10> Panels(std::array<int, 10> numbers);

extern const std::array<int, 10> kLayoutLeft;  // 28, 86, 145, ...
