// Rows that "Start" never makes, given to the form before it is created:
// each procedure on sorted, descending and all-equal rows waits what its
// choreography says, makes the exchanges it must, and ends sorted (the one
// table of these rows); "Start" resets to the given row, not to the layout's.
#include <algorithm>
#include <string>
#include <vector>

#include "TestHilfe.h"

namespace {

const std::vector<std::string> kSortiert = {"10", "11", "12", "13", "14", "15", "16", "17", "18", "19"};
const std::vector<std::string> kAbsteigend = {"99", "98", "97", "96", "95", "94", "93", "92", "91", "90"};
const std::vector<std::string> kGleich(10, "50");

std::vector<Event> RunRow(int item, const std::vector<std::string>& row, std::vector<trace::Input> more = {}) {
    trace::Options o;
    o.row = row;
    o.inputs = {At(0, Action::Select, item), At(0, Action::Start)};
    for (auto& in : more) o.inputs.push_back(std::move(in));
    return trace::Simulate(o);
}

TEST(Reihe, EachProcedureWaitsAndExchangesAsItsChoreographySays) {
    struct Case {
        const char* name;
        int item;
        const std::vector<std::string>& row;
        std::int64_t waited;
        int swaps;  // exchanges of two different slots
    };
    const std::vector<Case> cases = {
        {"Tausch Sort, sorted", 0, kSortiert, 55000, 0},
        {"Tausch Sort, all equal", 0, kGleich, 55000, 0},
        {"Tausch Sort, descending", 0, kAbsteigend, 167500, 45},
        {"Bubble Sort, sorted", 1, kSortiert, 31500, 0},
        {"Bubble Sort, descending", 1, kAbsteigend, 31500 + 45 * 2500, 45},
        {"Auswählen Sort, sorted", 2, kSortiert, 58500, 0},
        {"Auswählen Sort, descending", 2, kAbsteigend, 71000, 5},
        // The rightmost smallest is chosen: each pass exchanges it with its slot.
        {"Auswählen Sort, all equal", 2, kGleich, 81000, 9},
        {"Einfügen Sort, sorted", 3, kSortiert, 15000, 0},
        {"Einfügen Sort, all equal", 3, kGleich, 15000, 0},
        {"Einfügen Sort, descending", 3, kAbsteigend, 82500, 45},
        // The pivot stops both scans: on a sorted row each range ends with
        // the pivot's slot exchanged with itself.
        {"Quick Sort, sorted", 4, kSortiert, 53000, 0},
        // The first range mirrors the row: five exchanges, then each half is sorted.
        {"Quick Sort, descending", 4, kAbsteigend, 66500, 5},
        // Equal captions stop both scans at once: every step exchanges.
        {"Quick Sort, all equal", 4, kGleich, 62100, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ev = RunRow(c.item, c.row);
        EXPECT_EQ(SumOfWaits(ev), c.waited);
        int swaps = 0;
        for (const auto& e : ev) swaps += e.type == Event::Swap && e.a != e.b;
        EXPECT_EQ(swaps, c.swaps);
        const auto& f = Final(ev);
        std::vector<std::string> sorted = c.row;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::vector<std::string>(f.caption.begin(), f.caption.end()), sorted);
        // Quick Sort's exchange leaves the cards where its 58-pixel steps stopped.
        if (c.item != 4) {
            EXPECT_EQ(f.left, kLayoutLeft);
        }
    }
}

TEST(Reihe, StartResetsToTheGivenRow) {
    // A second Quick Sort run right after the first starts from the given
    // row again, by slot.
    const auto ev = RunRow(4, kAbsteigend, {At(400000, Action::Start)});
    std::vector<std::vector<std::string>> resets;  // the first ten captions written in each run
    for (const Event& e : ev) {
        if (e.type == Event::RunBegin) resets.emplace_back();
        if (e.type == Event::Set && e.prop == vcl::TProperty::Caption && !resets.empty() && resets.back().size() < 10)
            resets.back().push_back(std::get<std::string>(e.value));
    }
    ASSERT_EQ(resets.size(), 2u);
    EXPECT_EQ(resets[0], kAbsteigend);
    EXPECT_EQ(resets[1], kAbsteigend);
}

TEST(Reihe, WithoutARowTheLayoutsCaptionsStand) {
    trace::Options mit;
    mit.row = kAbsteigend;
    trace::Simulate(mit);  // a row given once is not kept for the next program
    const auto ev = RunItem(0);
    EXPECT_EQ(SumOfWaits(ev), 102500);
}

}  // namespace
