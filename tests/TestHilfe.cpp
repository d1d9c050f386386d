/*
 * Turns the event list of a simulated run into values the tests can compare. Inputs go through the
 * simulation, and the events that come back are summed, counted, written as text lines or cut into
 * passes. The cutting relies on a replay that keeps its own slot table and card states and changes
 * them event by event, so its state is that of the run only if the events are applied from the
 * first one on and in order.
 */
#include "TestHilfe.h"

#include <cstdio>

const std::array<int, 10> kLayoutLeft = {28, 86, 145, 203, 262, 320, 379, 437, 496, 554};

namespace {
const std::array<const char*, 10> kStart = {"25", "10", "18", "30", "24", "12", "35", "33", "18", "20"};
}  // namespace

std::string PanelName(int n) { return trace::CardName(n); }

std::string Row::Captions() const {
    std::string s;
    // The separator depends on the text so far being empty, so empty captions at the start leave
    // no blank: "", "10", "18" gives "10 18".
    for (const auto& c : caption) s += (s.empty() ? "" : " ") + c;
    return s;
}

Replay::Replay(const std::vector<std::string>& row) {
    for (int k = 0; k < 10; ++k) {
        const std::string name = PanelName(k + 1);
        const auto K = static_cast<size_t>(k);
        slots_[K] = name;
        // A row shorter than ten is filled up from the start captions: with two entries given, the
        // third card gets "18".
        cards_[name] = Card{K < row.size() ? row[K] : kStart[K], "clBtnFace", kLayoutLeft[K], 153};
    }
}

void Replay::Apply(const Event& e) {
    if (e.type == Event::Wait) {
        waited += e.ms;
        ++waits;
    } else if (e.type == Event::Swap) {
        // Only the names change places. The cards keep their coordinates until Set events move
        // them.
        std::swap(slots_[static_cast<size_t>(e.a)], slots_[static_cast<size_t>(e.b)]);
    } else if (e.type == Event::Set) {
        if (e.control == trace::kPointerO || e.control == trace::kPointerX) {
            // Of a pointer only Left is kept. The return below also keeps pointers away from
            // cards_.at, which throws for a name that is not a card.
            if (e.prop == vcl::TProperty::Left) (e.control == trace::kPointerO ? o_ : x_) = std::get<int>(e.value);
            return;
        }
        Card& c = cards_.at(e.control);
        switch (e.prop) {
            case vcl::TProperty::Left: c.left = std::get<int>(e.value); break;
            case vcl::TProperty::Top: c.top = std::get<int>(e.value); break;
            case vcl::TProperty::Caption: c.caption = std::get<std::string>(e.value); break;
            case vcl::TProperty::Color: c.color = vcl::ColorToString(std::get<vcl::TColor>(e.value)); break;
        }
    }
}

// The row is in slot order, not in order of screen position: right after a swap, the exchanged
// cards already stand in their new slots with their old left values.
Row Replay::Now() const {
    Row r;
    for (size_t k = 0; k < 10; ++k) {
        const Card& c = cards_.at(slots_[k]);
        r.karten[k] = slots_[k];
        r.caption[k] = c.caption;
        r.color[k] = c.color;
        r.left[k] = c.left;
        r.top[k] = c.top;
    }
    r.o = o_;
    r.x = x_;
    return r;
}

trace::Input At(std::uint64_t t, Action a, int item) {
    trace::Input in;
    in.t = t;
    in.action = a;
    in.item = item;
    return in;
}

trace::Input CallAt(std::uint64_t t, std::function<void()> f) {
    trace::Input in;
    in.t = t;
    in.action = Action::Call;
    in.call = std::move(f);
    return in;
}

std::vector<Event> Simulate(std::vector<trace::Input> inputs, std::uint32_t tickStart) {
    trace::Options o;
    o.tickStart = tickStart;
    o.inputs = std::move(inputs);
    return trace::Simulate(o);
}

// Both inputs carry time 0, so their order in the list puts the choice before the start.
std::vector<Event> RunItem(int item) { return Simulate({At(0, Action::Select, item), At(0, Action::Start)}); }

std::int64_t SumOfWaits(const std::vector<Event>& events) {
    std::int64_t sum = 0;
    for (const auto& e : events)
        if (e.type == Event::Wait) sum += e.ms;
    return sum;
}

int CountOf(const std::vector<Event>& events, Event::Type type) {
    int n = 0;
    for (const auto& e : events) n += e.type == type;
    return n;
}

// The reference points into events, so the vector must outlive its use.
const trace::FinalState& Final(const std::vector<Event>& events) {
    EXPECT_FALSE(events.empty());
    EXPECT_EQ(events.back().type, Event::Final);
    return events.back().final;
}

std::array<std::string, 10> Panels(std::array<int, 10> numbers) {
    std::array<std::string, 10> out;
    for (size_t k = 0; k < 10; ++k) out[k] = PanelName(numbers[k]);
    return out;
}

// A wait of exactly 1000 ms opens a pass, which lasts until the next such wait or the end of the
// outermost run. Events before the first one still go through the replay, so that its state is
// right when the pass begins.
std::vector<Pass> Passes(const std::vector<Event>& events) {
    std::vector<Pass> passes;
    Replay replay;
    bool inRun = false;
    for (const Event& e : events) {
        if (e.type == Event::RunBegin && e.depth == 1) {
            if (inRun) break;  // only the first run
            inRun = true;
        }
        if (e.type == Event::RunEnd && e.depth == 1) break;
        if (e.type == Event::Wait && e.ms == 1000) {
            if (!passes.empty()) {
                passes.back().after = replay.Now();
                // Taken before the opening wait is applied: after waits of 1000 and 50, the next
                // 1000 leaves 1050 here and counts towards the new pass.
                passes.back().waitedSoFar = replay.waited;
            }
            passes.emplace_back();
            passes.back().before = replay.Now();
        }
        // Kept from before Apply, which overwrites the top that the drop test below needs: a card
        // at 153 counts as dropped when 223 is written.
        const Row rowBefore = replay.Now();
        replay.Apply(e);
        if (passes.empty()) continue;
        Pass& p = passes.back();
        if (e.type == Event::Wait) {
            p.waited += e.ms;
            ++p.waits;
        } else if (e.type == Event::Swap) {
            p.swaps.emplace_back(e.a, e.b);
        } else if (e.type == Event::Set && e.control != trace::kPointerO && e.control != trace::kPointerX) {
            if (e.prop == vcl::TProperty::Color && std::get<vcl::TColor>(e.value) == vcl::clLime)
                p.limeCards.push_back(e.control);
            if (e.prop == vcl::TProperty::Left) p.leftWrites.emplace_back(e.control, std::get<int>(e.value));
            if (e.prop == vcl::TProperty::Top) {
                for (size_t k = 0; k < 10; ++k)
                    if (rowBefore.karten[k] == e.control && std::get<int>(e.value) == rowBefore.top[k] + 70)
                        p.dropped.push_back(e.control);
            }
        }
        p.oLeft = replay.Now().o;
    }
    // No further wait closes the last pass, so it gets its final state here.
    if (!passes.empty()) {
        passes.back().after = replay.Now();
        passes.back().waitedSoFar = replay.waited;
    }
    return passes;
}

// One line per write, swap and, if asked for, wait, each led by its time: slots 0 and 1 exchanged
// at 250 give "250 swap 0 1". Other events are left out.
std::vector<std::string> Steps(const std::vector<Event>& events, bool withWaits) {
    std::vector<std::string> out;
    for (const Event& e : events) {
        const std::string t = std::to_string(e.t) + " ";
        if (e.type == Event::Set) {
            std::string v;
            if (const int* n = std::get_if<int>(&e.value))
                v = std::to_string(*n);
            else if (const std::string* s = std::get_if<std::string>(&e.value))
                v = *s;
            else
                v = vcl::ColorToString(std::get<vcl::TColor>(e.value));
            out.push_back(t + e.control + "." + vcl::PropertyName(e.prop) + "=" + v);
        } else if (e.type == Event::Swap) {
            out.push_back(t + "swap " + std::to_string(e.a) + " " + std::to_string(e.b));
        } else if (e.type == Event::Wait && withWaits) {
            out.push_back(t + "wait " + std::to_string(e.ms));
        }
    }
    return out;
}
