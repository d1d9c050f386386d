// The headless driver: the real TForm1 on Qt's offscreen platform and the
// simulated clock, with scheduled inputs and a timeline of what happened.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vcl/Controls.h"

namespace trace {

enum class Action { Start, Select, Close, Call };

struct Input {
    std::uint64_t t = 0;
    Action action = Action::Start;
    int item = 0;                   // Select: -1 to 4
    std::function<void()> call;     // Call: tests run a step of their own
};

struct FinalState {
    std::array<std::string, 10> karten, caption, color;
    std::array<int, 10> left{}, top{};
    int o = 0, x = 0, item = 0;
};

struct Event {
    enum Type { Input, RunBegin, RunEnd, RunRefused, Set, Wait, Swap, Exit, Final,
                // What the procedures report of themselves (--reports):
                Pass, Compare, Range, Exchange, Carry };
    explicit Event(Type ty = Final) : type(ty) {}
    Type type;
    std::uint64_t t = 0;
    trace::Action input = trace::Action::Start;
    int item = 0;
    int depth = 0;
    std::string control;
    vcl::TProperty prop = vcl::TProperty::Left;
    vcl::TPropertyValue value;
    int ms = 0;
    int a = 0, b = 0;
    int c = 0;  // Compare: -1, 0, 1 as a's caption stands to b's; Range: the pivot slot
    FinalState final;
};

struct Options {
    std::uint32_t tickStart = 0;
    std::vector<trace::Input> inputs;
    // Called whenever virtual time may have moved on, with the time now,
    // before anything has happened at that time.
    std::function<void(std::uint64_t now)> tick;
    // The captions of Panel01 to Panel10 in place of the layout's (--row);
    // empty: the layout's.
    std::vector<std::string> row;
    // The animated picture (--gif FILE, --speed F, --scale S): see GifExport.h.
    std::string gif;
    double speed = 1;
    double scale = 1;
    // Also the procedures' own reports: passes, comparisons with their
    // outcome, ranges with their pivot, exchanges setting off, carried cards.
    bool reports = false;
    // The trace table in place of the timeline (--tabelle; see Tabelle.h).
    bool tabelle = false;
};

using Sink = std::function<void(const Event&)>;

// The names the timeline gives the ten cards (n from 1 to 10: "Panel01" to
// "Panel10") and, after them, the pointers O and X ("Panel12", "Panel13").
std::string CardName(int n);
extern const std::array<std::string, 12> kControlNames;
extern const std::string& kPointerO;
extern const std::string& kPointerX;

// Runs the program once: creates the form, delivers the inputs on the
// simulated clock and reports every event to sink, the final state last.
void Simulate(const Options& options, const Sink& sink);
// The same, collecting the events.
std::vector<Event> Simulate(const Options& options);

// Text as a JSON string, quotes included; control characters escaped.
std::string Quote(const std::string& s);

// A report the procedures make of themselves (Pass, Compare, Range,
// Exchange, Carry): in the timeline only with Options::reports.
bool IsOwnReport(const Event& e);

// One line of the timeline, as JSON: the one writer of the timeline's
// objects, for the trace drivers and the Zeitleiste alike.
std::string ToJson(const Event& e);

// Makes the offscreen platform the default (before the application starts).
void UseOffscreenPlatform();

}  // namespace trace
