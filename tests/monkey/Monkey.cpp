/*
 * Turns a seed into a schedule of timed inputs, runs it on the simulated clock and judges the
 * resulting timeline event by event. Check ties the parts together: it follows each planned input
 * with a call that inspects the live form, feeds every event to a Checker, and asks it to finish
 * once the simulation has returned. The Checker rebuilds the row from the events and keeps its own
 * stack of runs, so that the program's state can be held against a second account of it. Runs that
 * no other run interrupted are reduced to digests and compared with recorded ones. The recordings
 * and the switch for comparing are shared by the whole process, so the recordings must be loaded
 * before the first check that is to use them.
 */
#include "Monkey.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "TestHilfeProzess.h"
#include "grafische_Darstellung.h"
#include "vcl/Forms.h"

namespace monkey {

namespace {

// splitmix64: small, fast and the same on every platform.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed) {}
    std::uint64_t Next() {
        // The additions and multiplications wrap modulo 2^64, which unsigned arithmetic defines,
        // so a seed gives the same stream everywhere.
        std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The result lies from 0 to n - 1. For n == 0 nothing is drawn and the stream does not
    // advance.
    std::uint64_t Below(std::uint64_t n) { return n == 0 ? 0 : Next() % n; }
    // Chance(1, 4) draws from 0 to 3 and is true for 0, so it holds about one time in four.
    bool Chance(std::uint64_t num, std::uint64_t den) { return Below(den) < num; }

private:
    std::uint64_t s_;
};

trace::Input Make(std::uint64_t t, trace::Action a, int item = 0) {
    trace::Input in;
    in.t = t;
    in.action = a;
    in.item = item;
    return in;
}

bool IsPanelName(const std::string& s) {
    static const std::set<std::string> names(trace::kControlNames.begin(), trace::kControlNames.end());
    return names.count(s) != 0;
}

std::string Join(const std::array<std::string, 10>& a) {
    std::string s;
    for (const auto& x : a) s += (s.empty() ? "" : " ") + x;
    return s;
}

template <class T>
std::string JoinNum(const std::array<T, 10>& a) {
    std::string s;
    for (const auto& x : a) s += (s.empty() ? "" : " ") + std::to_string(x);
    return s;
}

using testhilfe::Fnv1a64;

// Turns off both the check for a sorted end and the comparison with the recordings; SingleRun
// clears it while it makes a run.
bool gCompare = true;

// (item, row) -> the recorded run; empty until loaded.
std::map<std::pair<int, std::string>, Einzellauf>& Recorded() {
    // Built on first use. The row in the key is the captions separated by blanks, in the form
    // Row::Captions gives, since SingleRunEnded looks runs up by that text.
    static std::map<std::pair<int, std::string>, Einzellauf> recorded;
    return recorded;
}

// Captions are compared as numbers: as text "10" would come before "9". Equal neighbours count as
// sorted, and std::stoi throws on a caption that is no number.
bool Sorted(const std::array<std::string, 10>& captions) {
    for (std::size_t k = 1; k < captions.size(); ++k)
        if (std::stoi(captions[k - 1]) > std::stoi(captions[k])) return false;
    return true;
}

}  // namespace

void CompareSingleRuns(bool on) { gCompare = on; }

// Reads one run a line, its fields separated by tabs: item, row, lines, exact digest, loose
// digest. Empty lines and those starting with # are skipped, and a later line with the same item
// and row replaces the earlier one. The result is false if the file cannot be opened or the table
// is still empty; a number that cannot be parsed throws.
bool LoadSingleRuns(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Einzellauf r;
        std::string item, lines;
        std::getline(fields, item, '\t');
        // The row contains blanks itself, which is why the fields are split at tabs and not with
        // >>.
        std::getline(fields, r.row, '\t');
        std::getline(fields, lines, '\t');
        std::getline(fields, r.exact, '\t');
        std::getline(fields, r.loose);
        r.item = std::stoi(item);
        r.lines = std::stol(lines);
        Recorded()[{r.item, r.row}] = r;
    }
    return !Recorded().empty();
}

void Figures::Add(const Figures& f) {
    schedules += f.schedules;
    inputs += f.inputs;
    runs += f.runs;
    nested += f.nested;
    refused += f.refused;
    // The depth is a maximum over the schedules, while the other figures are sums.
    deepest = std::max(deepest, f.deepest);
    virtualMs += f.virtualMs;
    failures += f.failures;
}

// A schedule is a few stretches: quiet ones, single clicks, bursts of clicks
// inside one wait (they nest, one inside the other), clicks spread over a
// Quick Sort run, and perhaps a close, also in the middle of a burst. One
// plan in twenty-five is a deep one whose bursts may reach the cap.
Plan MakePlan(std::uint64_t seed) {
    // All choices come from this one generator, so the seed alone fixes the plan. Adding, removing
    // or reordering a draw changes the plans that existing seeds stand for.
    Rng r(seed);
    Plan p;
    p.seed = seed;
    // Six plans in eight start the counter at 0 and one anywhere. The remaining one starts at most
    // 300000 steps before the wrap, from 4294667296 to 4294967295, so that the counter can pass
    // through 0 while runs are going on.
    switch (r.Below(8)) {
        case 0: p.tickStart = static_cast<std::uint32_t>(r.Next()); break;
        case 1: p.tickStart = static_cast<std::uint32_t>(0x100000000ull - 1 - r.Below(300000)); break;
        default: p.tickStart = 0; break;
    }
    const bool deep = r.Chance(1, 25);
    int budget = deep ? 100 : 14;  // clicks on "Start": each accepted one is a whole run
    bool closed = false;
    std::uint64_t t = r.Below(3000);
    // The item runs from -1 to 4, where -1 stands for no choice. Selections do not use up the
    // budget.
    auto select = [&](std::uint64_t at) { p.inputs.push_back(Make(at, trace::Action::Select, int(r.Below(6)) - 1)); };
    auto start = [&](std::uint64_t at) {
        p.inputs.push_back(Make(at, trace::Action::Start));
        --budget;
    };
    // Each later place that could close tests closed first, so a plan holds at most one close.
    auto close = [&](std::uint64_t at) {
        p.inputs.push_back(Make(at, trace::Action::Close));
        closed = true;
    };

    const int stretches = 1 + int(r.Below(6));
    for (int s = 0; s < stretches && budget > 0; ++s) {
        const std::uint64_t kind = r.Below(100);
        if (kind < 20) {  // quiet
            t += 1000 + r.Below(150000);
        } else if (kind < 45) {  // one click, perhaps after a choice
            // Without a new choice the click runs whatever was selected before. With one, the
            // click follows up to 2999 ms later, and other inputs may still be sorted in between.
            if (r.Chance(1, 2)) select(t), t += r.Below(3000);
            start(t);
            t += r.Below(20000);
        } else if (kind < 75) {  // a burst inside one wait
            // From 2 to 11 clicks, or from 2 to 91 in a deep plan; the budget may end the burst
            // sooner.
            const int n = 2 + int(r.Below(deep ? 90 : 10));
            // The index of the click that a close accompanies, or -1, which no i equals.
            const int closeAt = (!closed && r.Chance(1, 4)) ? int(r.Below(std::uint64_t(n))) : -1;
            for (int i = 0; i < n && budget > 0; ++i) {
                if (r.Chance(1, 5)) select(t);
                start(t);
                if (i == closeAt) close(t + r.Below(3));
                // Steps of 0 to 39 ms, so several clicks may share one time.
                t += r.Below(40);
            }
            t += r.Below(5000);
        } else if (kind < 92) {  // nested runs spread over a Quick Sort run
            // Item 4 is the one whose scans CheckScan follows; the clicks after it may choose
            // another item for the nested runs.
            p.inputs.push_back(Make(t, trace::Action::Select, 4));
            start(t);
            const int n = 1 + int(r.Below(4));
            for (int i = 0; i < n && budget > 0; ++i) {
                t += 1 + r.Below(30000);
                if (r.Chance(1, 3)) select(t);
                start(t);
            }
            if (!closed && r.Chance(1, 6)) close(t + 1 + r.Below(20000));
            t += r.Below(40000);
        } else if (!closed) {  // a close, and perhaps more input after it
            close(t);
            t += r.Below(2000);
        }
    }
    if (!closed && r.Chance(1, 2)) close(t + r.Below(200000));
    if (closed && r.Chance(1, 4)) {  // input after a close: handled while a run goes on, else never delivered
        // One to three inputs, and their clicks are not charged to the budget.
        for (int i = int(r.Below(3)); i >= 0; --i) {
            t += r.Below(5000);
            if (r.Chance(1, 2))
                select(t);
            else
                p.inputs.push_back(Make(t, trace::Action::Start));
        }
    }
    // A close can be placed later than inputs that are appended after it, so the list is not yet
    // in order of time. The sort must be stable: a select and a start at the same t have to keep
    // their order, or the run would begin with the item chosen before.
    std::stable_sort(p.inputs.begin(), p.inputs.end(),
                     [](const trace::Input& a, const trace::Input& b) { return a.t < b.t; });
    return p;
}

// Writes the plan as arguments that replay it, leaving out the counter's start and the row where
// they are the defaults. A selection and a click at time 0 become "--at 0:select=4 --at 0:start".
std::string CommandLine(const Plan& plan, const std::string& program) {
    std::string s = program;
    if (plan.tickStart != 0) s += " --tick-start " + std::to_string(plan.tickStart);
    if (!plan.row.empty()) {
        s += " --row ";
        for (std::size_t k = 0; k < plan.row.size(); ++k) s += (k == 0 ? "" : ",") + plan.row[k];
    }
    for (const auto& in : plan.inputs) {
        s += " --at " + std::to_string(in.t) + ":";
        switch (in.action) {
            case trace::Action::Start: s += "start"; break;
            case trace::Action::Close: s += "close"; break;
            case trace::Action::Select: s += "select=" + std::to_string(in.item); break;
            case trace::Action::Call: s += "call"; break;  // never in a plan
        }
    }
    return s;
}

// ---------------------------------------------------------------------------

Checker::Checker(const Plan& plan) : plan_(plan), replay_(plan.row) {}

// Keeps the first problem and drops the rest, since later ones are often its consequences. It does
// not stop the checking by itself; callers return where going on would make no sense.
void Checker::Fail(std::uint64_t t, const std::string& what) {
    if (problem_.empty()) problem_ = "t=" + std::to_string(t) + ": " + what;
}

// Takes the events in the order of the timeline. The scan check and the run's record come before
// the switch, so they see the row and the stack as they were before this event.
void Checker::Event(const trace::Event& e) {
    using E = trace::Event;
    if (final_) return Fail(e.t, "an event after the final state");
    if (e.t < lastT_) Fail(e.t, "time goes back from " + std::to_string(lastT_));
    lastT_ = e.t;
    if (exited_ && e.type != E::Final) Fail(e.t, "an event after the program ended");
    // Set by a close that arrives with no run in progress, or by the end of the last run after a
    // close. The very next event must then be the exit or the final state.
    if (expectExit_ && e.type != E::Exit && e.type != E::Final)
        Fail(e.t, "the program goes on after a close, although no run is in progress");
    if (expectRun_ && e.type != E::RunBegin && e.type != E::RunRefused)
        Fail(e.t, "a click on Start neither began a run nor was refused");
    const int depth = static_cast<int>(stack_.size());
    // The back of laeufe_ is the innermost run, the one these events belong to; outer runs stand
    // still meanwhile.
    if (!laeufe_.empty() && laeufe_.back().run.item == 4) CheckScan(laeufe_.back(), e);
    if (!laeufe_.empty() && !laeufe_.back().nested &&
        (e.type == E::Set || e.type == E::Wait || e.type == E::Swap)) {
        Lauf& l = laeufe_.back();
        if (e.type == E::Wait && !l.rowKnown) {  // the run has written its row by its first wait
            l.run.row = replay_.Now().Captions();
            l.rowKnown = true;
        }
        // The record must not depend on when the run began or which panel stood where. If it began
        // at t=5000 with Panel07 in slot 2, a write to Panel07 at 5501 is recorded as one to K2 at
        // 501. The pointers are not in slotOf and keep their names.
        trace::Event rel = e;
        rel.t -= l.t0;
        const auto it = l.slotOf.find(e.control);
        if (it != l.slotOf.end()) rel.control = it->second;
        const std::string line = trace::ToJson(rel) + "\n";
        l.exact += line;
        // Loose: what the run does to the row (exchanges, colours, captions), not where or when.
        const bool place = e.type == E::Set && (e.prop == vcl::TProperty::Left || e.prop == vcl::TProperty::Top);
        // Cutting through the first comma removes the time, which relies on ToJson writing it as
        // the first field.
        if (e.type != E::Wait && !place) l.loose += line.substr(line.find(',') + 1);
        ++l.run.lines;
    }
    switch (e.type) {
        case E::Pass:
        case E::Compare:
        case E::Range:
        case E::Exchange:
        case E::Carry:
            break;  // the procedures' reports: the monkey runs without them
        case E::Input: {
            // delivered_ is the index of the next planned input. The calls that Check inserts are
            // not in the plan, so one reported as an input would fail here.
            if (delivered_ >= plan_.inputs.size()) return Fail(e.t, "an input that was never scheduled");
            const trace::Input& in = plan_.inputs[delivered_];
            if (e.input != in.action || e.t != in.t || (in.action == trace::Action::Select && e.item != in.item))
                Fail(e.t, "input " + std::to_string(delivered_) + " is not the one scheduled at t=" +
                              std::to_string(in.t));
            ++delivered_;
            ++figures_.inputs;
            if (in.action == trace::Action::Start) expectRun_ = true;
            if (in.action == trace::Action::Select) item_ = in.item;
            if (in.action == trace::Action::Close) {
                // During a run the close is merely remembered; the exit falls due when the
                // outermost run ends.
                closeDelivered_ = true;
                if (depth == 0) expectExit_ = true;
            }
            break;
        }
        case E::RunBegin:
            expectRun_ = false;
            if (e.depth != depth + 1) Fail(e.t, "run begins at depth " + std::to_string(e.depth) + " inside " +
                                                    std::to_string(depth) + " runs");
            if (e.depth > MaxLaeufe) Fail(e.t, "more than " + std::to_string(MaxLaeufe) + " runs at once");
            if (e.item != item_) Fail(e.t, "run of item " + std::to_string(e.item) + " while item " +
                                               std::to_string(item_) + " is selected");
            {
                // The timelines of all runs in progress are now mixed with another run's effects,
                // so they are neither recorded nor compared when they end.
                for (Lauf& outer : laeufe_) outer.nested = true;
                const Row row = replay_.Now();
                Lauf l;
                l.t0 = e.t;
                l.run.item = e.item;
                for (std::size_t k = 0; k < 10; ++k) {
                    // Names each card by the slot it holds as the run begins, for the record
                    // above.
                    l.slotOf[row.karten[k]] = "K" + std::to_string(k);
                    // One card away from its layout place is enough to rule out the exact
                    // comparison, because the run's writes of Left and Top may then differ.
                    if (row.left[k] != kLayoutLeft[k] || row.top[k] != 153) l.run.inPlace = false;
                }
                laeufe_.push_back(std::move(l));
            }
            stack_.push_back(e.depth);
            ++figures_.runs;
            if (e.depth > 1) ++figures_.nested;
            figures_.deepest = std::max(figures_.deepest, e.depth);
            break;
        case E::RunRefused:
            expectRun_ = false;
            // A refusal is right only at the cap: with fewer runs in progress the click must begin
            // one.
            if (depth != MaxLaeufe || e.depth != MaxLaeufe)
                Fail(e.t, "a click refused with " + std::to_string(depth) + " runs in progress");
            ++figures_.refused;
            break;
        case E::RunEnd:
            // Runs must end innermost first. Returning before the pop keeps stack_ and laeufe_
            // equally long.
            if (depth == 0 || e.depth != depth)
                return Fail(e.t, "run of depth " + std::to_string(e.depth) + " ends with " + std::to_string(depth) +
                                     " runs in progress");
            stack_.pop_back();
            SingleRunEnded(e.t);
            if (stack_.empty() && closeDelivered_) expectExit_ = true;
            break;
        case E::Set:
            if (depth == 0) Fail(e.t, "a property written while no run is in progress");
            if (!IsPanelName(e.control)) return Fail(e.t, "a write to the unknown control " + e.control);
            // Left and Top must hold an int, Caption a string, and other properties neither. A
            // mismatch is not passed on to the replay.
            if ((e.prop == vcl::TProperty::Left || e.prop == vcl::TProperty::Top) != std::holds_alternative<int>(e.value) ||
                (e.prop == vcl::TProperty::Caption) != std::holds_alternative<std::string>(e.value))
                return Fail(e.t, "a value of the wrong kind for " + e.control);
            if ((e.control == trace::kPointerO || e.control == trace::kPointerX) && e.prop != vcl::TProperty::Left)
                Fail(e.t, "a pointer changes more than its Left");
            replay_.Apply(e);
            break;
        case E::Wait:
            if (depth == 0) Fail(e.t, "a wait while no run is in progress");
            if (e.ms != 300 && e.ms != 500 && e.ms != 1000 && e.ms != 2000)
                Fail(e.t, "a wait of " + std::to_string(e.ms) + " ms");
            replay_.Apply(e);
            break;
        case E::Swap:
            if (depth == 0) Fail(e.t, "a swap while no run is in progress");
            // With a <= b these tests keep both slots within 0 to 9. A slot swapped with itself is
            // allowed.
            if (e.a < 0 || e.b > 9 || e.a > e.b)
                return Fail(e.t, "a swap of the slots " + std::to_string(e.a) + " and " + std::to_string(e.b));
            replay_.Apply(e);
            break;
        case E::Exit:
            if (!closeDelivered_) Fail(e.t, "the program ended without a close");
            if (depth != 0) Fail(e.t, "the program ended with " + std::to_string(depth) + " runs in progress");
            exited_ = true;
            expectExit_ = false;
            exitT_ = e.t;
            break;
        case E::Final: {
            final_ = true;
            figures_.virtualMs = e.t;
            const trace::FinalState& f = e.final;
            // Sorting as text works because the numbers in the names have two digits: Panel10
            // comes after Panel09. A card held twice or missing makes the lists differ.
            std::array<std::string, 10> sorted = f.karten;
            std::sort(sorted.begin(), sorted.end());
            if (sorted != Panels({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}))
                Fail(e.t, "the slot table is no permutation of the ten cards: " + Join(f.karten));
            const Row row = replay_.Now();
            // The final state comes from the program and the row from its events, so a change that
            // was made but not reported shows up here.
            if (row.karten != f.karten) Fail(e.t, "slot table " + Join(f.karten) + ", timeline says " + Join(row.karten));
            if (row.caption != f.caption) Fail(e.t, "captions " + Join(f.caption) + ", timeline says " + Join(row.caption));
            if (row.color != f.color) Fail(e.t, "colours " + Join(f.color) + ", timeline says " + Join(row.color));
            if (row.left != f.left) Fail(e.t, "Left " + JoinNum(f.left) + ", timeline says " + JoinNum(row.left));
            if (row.top != f.top) Fail(e.t, "Top " + JoinNum(f.top) + ", timeline says " + JoinNum(row.top));
            if (row.o != f.o || row.x != f.x) Fail(e.t, "pointers differ from the timeline");
            if (f.item != item_) Fail(e.t, "item " + std::to_string(f.item) + " selected, inputs chose " +
                                               std::to_string(item_));
            break;
        }
    }
}

// Quick Sort's scans stay inside their range, also when nested runs have
// re-sorted the row: a step of O (O set, then a wait of 2000 ms) stands on a
// slot from lo to hi - 1, a step of X on one from lo + 1 to hi. A pointer
// stands 19 pixels right of the card it points at.
void Checker::CheckScan(Lauf& l, const trace::Event& e) {
    using E = trace::Event;
    // last tells what the event directly before was, and clearing it means that any event in
    // between breaks a step. O alone gives 'O', X alone 'X', and X directly after O gives 'S', the
    // start of a new range.
    const char before = l.last;
    l.last = 0;
    if (e.type == E::Set && e.prop == vcl::TProperty::Left && (e.control == trace::kPointerO || e.control == trace::kPointerX)) {
        const Row row = replay_.Now();
        int slot = -1, found = 0;
        // With the card of slot 1 at its layout Left of 86, a pointer at 105 stands on slot 1.
        for (int k = 0; k < 10; ++k)
            if (row.left[static_cast<std::size_t>(k)] + 19 == std::get<int>(e.value)) slot = k, ++found;
        if (found != 1) slot = -1;  // cards stacked at one place: the slot is not known
        if (e.control == trace::kPointerO) {
            l.last = 'O';
            l.startO = slot;
        } else {
            l.last = before == 'O' ? 'S' : 'X';
            // O followed at once by X marks the ends of a range. X gives hi here, while lo is
            // taken over from startO when the next event colours something aqua.
            if (l.last == 'S') l.hi = slot;
        }
        l.pointerSlot = slot;
    } else if (e.type == E::Set && e.prop == vcl::TProperty::Color && before == 'S' &&
               std::get<vcl::TColor>(e.value) == vcl::clAqua) {
        l.lo = l.startO;
    } else if (e.type == E::Wait && e.ms == 2000 && (before == 'O' || before == 'X') && l.pointerSlot >= 0 &&
               l.lo >= 0 && l.hi >= 0) {
        const int s = l.pointerSlot;
        // In the range 2 to 7, O may step on 2 to 6 and X on 3 to 7, so O on 7 or X on 2 is
        // reported.
        if (before == 'O' ? (s < l.lo || s >= l.hi) : (s <= l.lo || s > l.hi))
            Fail(e.t, std::string("Quick Sort's ") + (before == 'O' ? "upward scan (O)" : "downward scan (X)") +
                          " steps on slot " + std::to_string(s) + " in the range " + std::to_string(l.lo) + " to " +
                          std::to_string(l.hi));
    }
}

// A run inside which no other run began ends with the row sorted, and its
// timeline is the one recorded for its procedure and row (left aside where
// the cards were placed when it began away from their places).
void Checker::SingleRunEnded(std::uint64_t t) {
    if (laeufe_.empty()) return;
    // Moved out before the pop, which destroys the element. The pop matches the one RunEnd has
    // just made on stack_.
    Lauf l = std::move(laeufe_.back());
    laeufe_.pop_back();
    if (l.nested) return;
    // A run without a wait has not had its row noted yet, so the captions at its end serve.
    if (!l.rowKnown) l.run.row = replay_.Now().Captions();
    l.run.exact = Fnv1a64(l.exact);
    l.run.loose = Fnv1a64(l.loose);
    // Stored ahead of the checks below, so SingleRun gets its result even with comparing turned
    // off.
    singles_.push_back(l.run);
    const Row row = replay_.Now();
    const std::string what = "the run of item " + std::to_string(l.run.item) + " that began at t=" +
                             std::to_string(l.t0) + " on the row " + l.run.row;
    if (!gCompare) return;
    // With no item chosen (-1) there is no sorting to expect.
    if (l.run.item >= 0 && !Sorted(row.caption)) Fail(t, what + " ends unsorted: " + row.Captions());
    if (Recorded().empty()) return;
    const auto it = Recorded().find({l.run.item, l.run.row});
    if (it == Recorded().end()) return Fail(t, "no single run is recorded for " + what);
    const Einzellauf& r = it->second;
    // From the regular places the number of lines and the exact digest must both agree. Otherwise
    // the loose digest alone decides, since it leaves out waits, places and times.
    if (l.run.inPlace ? (r.lines != l.run.lines || r.exact != l.run.exact) : r.loose != l.run.loose)
        Fail(t, what + (l.run.inPlace ? "" : " (cards away from their places)") +
                    " differs from the one recorded for it: " + std::to_string(l.run.lines) + " lines, " +
                    (l.run.inPlace ? l.run.exact : l.run.loose) + "; recorded: " + std::to_string(r.lines) +
                    " lines, " + (l.run.inPlace ? r.exact : r.loose));
}

void Checker::CheckLiveRow(std::uint64_t t) {
    const std::array<vcl::TPanel*, 10> panels = {Form1->Panel01, Form1->Panel02, Form1->Panel03, Form1->Panel04,
                                                 Form1->Panel05, Form1->Panel06, Form1->Panel07, Form1->Panel08,
                                                 Form1->Panel09, Form1->Panel10};
    std::array<int, 10> seen{};
    const Row row = replay_.Now();
    for (int k = 0; k <= 9; ++k) {
        // The pointer is looked up among the ten panels before it is dereferenced, so a null or
        // foreign one is reported and not followed.
        const auto it = std::find(panels.begin(), panels.end(), Karten[k]);
        if (it == panels.end()) return Fail(t, "slot " + std::to_string(k) + " holds no card");
        ++seen[static_cast<std::size_t>(it - panels.begin())];
        if (Karten[k]->Name() != row.karten[static_cast<std::size_t>(k)])
            Fail(t, "slot " + std::to_string(k) + " holds " + Karten[k]->Name() + ", timeline says " +
                        row.karten[static_cast<std::size_t>(k)]);
    }
    // Ten slots hold ten known cards, so a card seen twice means another seen not at all; either
    // count differs from 1.
    for (int n : seen)
        if (n != 1) return Fail(t, "a card stands in two slots");
}

// Runs from the call Check puts behind input index. It compares the program's own variables with
// the state rebuilt so far, which would otherwise be compared just once, at the end.
void Checker::AfterInput(std::size_t index) {
    const trace::Input& in = plan_.inputs[index];
    if (index + 1 != delivered_) Fail(in.t, "input " + std::to_string(index) + " was not delivered in its turn");
    CheckLiveRow(in.t);
    // Laeufe is the program's own count of runs, the stack the one derived from their begin and
    // end events.
    if (Laeufe != static_cast<int>(stack_.size()))
        Fail(in.t, std::to_string(Laeufe) + " runs in progress, timeline says " + std::to_string(stack_.size()));
    if (in.action == trace::Action::Select && Form1->RadioGroup1->ItemIndex() != in.item)
        Fail(in.t, "select=" + std::to_string(in.item) + " left item " +
                       std::to_string(Form1->RadioGroup1->ItemIndex()));
    if (in.action == trace::Action::Close && !Form1->Visible()) Fail(in.t, "a close request hid the window");
}

// To be called once the simulation has returned. Inputs may stay undelivered if the program ended
// by then: after an exit at t=5000 one due at 5200 is accepted, and so is one due at 5000, but one
// due at 4900 counts as lost.
void Checker::Finish() {
    if (!final_) return Fail(lastT_, "the timeline has no final state");
    if (!stack_.empty()) Fail(lastT_, std::to_string(stack_.size()) + " runs began and never ended");
    if (closeDelivered_ && !exited_) Fail(lastT_, "a close was delivered but the program did not end");
    for (std::size_t i = delivered_; i < plan_.inputs.size(); ++i) {
        if (!exited_) return Fail(lastT_, "input " + std::to_string(i) + " was never delivered");
        if (plan_.inputs[i].t < exitT_)
            return Fail(lastT_, "input " + std::to_string(i) + " at t=" + std::to_string(plan_.inputs[i].t) +
                                    " was lost before the program ended");
    }
}

// A run of item on row by itself: select and start at 0.
Einzellauf SingleRun(int item, const std::string& row, std::string& problem) {
    Plan p;
    std::istringstream words(row);
    for (std::string w; words >> w;) p.row.push_back(w);
    p.inputs = {Make(0, trace::Action::Select, item), Make(0, trace::Action::Start)};
    // Comparing is off for this run, as it may be the very one to be recorded, and the former
    // setting is put back afterwards.
    const bool was = gCompare;
    gCompare = false;
    const Verdict v = Check(p);
    gCompare = was;
    // A valid timeline is not enough: exactly one uninterrupted run must have come out of it. If
    // there is none, the result is an empty Einzellauf and problem says why.
    problem = v.ok ? (v.singles.size() == 1 ? "" : "no single run") : v.problem;
    return v.singles.empty() ? Einzellauf{} : v.singles.front();
}

Verdict Check(const Plan& plan) {
    // Declared before options, whose calls hold a reference to it, so it outlives them.
    Checker checker(plan);
    trace::Options options;
    options.tickStart = plan.tickStart;
    options.row = plan.row;
    for (std::size_t i = 0; i < plan.inputs.size(); ++i) {
        options.inputs.push_back(plan.inputs[i]);
        // Has the same time as its input and stands directly after it in the list, so the order of
        // inputs at equal times matters here.
        trace::Input check;  // runs right after the input, at the same time
        check.t = plan.inputs[i].t;
        check.action = trace::Action::Call;
        check.call = [&checker, i] { checker.AfterInput(i); };
        options.inputs.push_back(std::move(check));
    }
    trace::Simulate(options, [&checker](const trace::Event& e) { checker.Event(e); });
    checker.Finish();
    Verdict v;
    v.ok = checker.Ok();
    v.problem = checker.Problem();
    v.figures = checker.Counts();
    v.singles = checker.SingleRuns();
    // The Checker counts within one schedule; these two make the figures ready to be summed by
    // Figures::Add.
    v.figures.schedules = 1;
    v.figures.failures = v.ok ? 0 : 1;
    return v;
}

}  // namespace monkey
