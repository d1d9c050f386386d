// The travelling exchange and Quick Sort.
#include <algorithm>
#include <set>

#include "TestHilfe.h"
#include "grafische_Darstellung.h"

namespace {

// Checks the card exchange and the Quick Sort built on it by running the form in simulation and
// reading the recorded events. The first half calls the exchange on prepared positions and
// compares each card's path, the waits and the swapped table. The second half rebuilds the
// recursion from pointer, colour, position and swap events, with a replay supplying the row at
// each moment, and compares it with a hand-written table. The remaining tests pin the state after
// one and two runs, a call on two slots, and runs nested in each other.
constexpr int kQuick = 4;

// ---------------------------------------------------------------------------
// QuickTausche on prepared positions.

struct ReiseFall {
    const char* name;
    std::vector<std::pair<int, int>> lefts;  // (slot, Left) set before the exchange
    std::uint8_t a, b;
    // The starting place is not listed: the card of slot 0 starts at 28, so its first value is 86.
    // An empty list means no sideways move at all.
    std::vector<int> travelA, travelB;  // the Left values each card passes through
    // 1500 ms for every exchange (500 before the travel, 1000 after it) plus 600 per step, since
    // both cards wait 300 each. Three steps give 3300, nine give 6900.
    std::int64_t waited;
};

class QuickTausche : public ::testing::TestWithParam<ReiseFall> {};

TEST_P(QuickTausche, TravelsInStepsOf58AndStopsWhereTheRuleSays) {
    const ReiseFall f = GetParam();
    std::string cardA, cardB;
    const auto ev = Simulate({CallAt(0, [&] {
        for (auto [slot, left] : f.lefts) Karten[slot]->SetLeft(left);
        // The names are taken before the exchange, because afterwards the two slots hold each
        // other's card.
        cardA = Karten[f.a]->Name();
        cardB = Karten[f.b]->Name();
        Form1->QuickTausche(f.a, f.b);
    })});
    std::vector<int> travelA, travelB;
    std::vector<std::pair<std::string, int>> tops;
    bool started = false;
    for (const auto& e : ev) {
        if (e.type == Event::Wait) started = true;  // the set-up writes come before the first wait
        if (e.type != Event::Set || !started) continue;
        // Whatever is not cardA's goes to travelB, so a Left write to a third card would also make
        // the comparison fail.
        if (e.prop == vcl::TProperty::Left) (e.control == cardA ? travelA : travelB).push_back(std::get<int>(e.value));
    }
    EXPECT_EQ(travelA, f.travelA);
    EXPECT_EQ(travelB, f.travelB);
    EXPECT_EQ(SumOfWaits(ev), f.waited);
    const auto& fin = Final(ev);
    EXPECT_EQ(fin.karten[f.a], cardB);  // the table is swapped
    EXPECT_EQ(fin.karten[f.b], cardA);
    EXPECT_EQ(fin.top[f.a], 153);
    EXPECT_EQ(fin.top[f.b], 153);
}

// The cases mark out the rule. A gap of 171 pixels (379 to 550) still takes three steps and
// overshoots to 553, while a gap of 50 takes none. With no step the cards keep their places, yet
// the table entries are still swapped.
INSTANTIATE_TEST_SUITE_P(
    Reise, QuickTausche,
    ::testing::Values(
        ReiseFall{"slots 0 and 3", {}, 0, 3, {86, 144, 202}, {145, 87, 29}, 3300},
        ReiseFall{"slots 0 and 1", {}, 0, 1, {86}, {28}, 2100},
        ReiseFall{"slots 1 and 2", {}, 1, 2, {144}, {87}, 2100},
        ReiseFall{"slots 0 and 9", {}, 0, 9, {86, 144, 202, 260, 318, 376, 434, 492, 550},
                  {496, 438, 380, 322, 264, 206, 148, 90, 32}, 6900},
        ReiseFall{"from shifted places, beyond", {{9, 550}}, 6, 9, {437, 495, 553}, {492, 434, 376}, 3300},
        ReiseFall{"one slot with itself", {}, 4, 4, {}, {}, 1500},
        ReiseFall{"50 pixels apart", {{1, 78}}, 0, 1, {}, {}, 1500},
        ReiseFall{"the left card right of the other", {}, 5, 2, {}, {}, 1500}));

// The left card travels below the row and the right one above it, moving in turn. Each wait moves
// the clock one millisecond further than its length, hence 501, 802 and 1103.
TEST(QuickTausche, TravelsBelowAndAboveTheRow) {
    const auto ev = Simulate({CallAt(0, [] { Form1->QuickTausche(0, 1); })});
    EXPECT_EQ(Steps(ev, true), (std::vector<std::string>{"0 Panel01.Top=223", "0 Panel02.Top=83", "0 wait 500",
                                                         "501 Panel01.Left=86", "501 wait 300", "802 Panel02.Left=28",
                                                         "802 wait 300", "1103 Panel01.Top=153",
                                                         "1103 Panel02.Top=153", "1103 swap 0 1", "1103 wait 1000"}));
}

// ---------------------------------------------------------------------------
// The calls of a Quick Sort run, read back from the timeline.

struct QuickPass {
    int lo, hi;
    std::string pivot;
    // Slots a scan passed over. The slot where it stops is not listed; it shows up as a or b.
    std::vector<int> oSlots, xSlots;
    // a and b stay -1 if the pass ends without a swap event; steps counts the 58-pixel moves of
    // one card.
    int a = -1, b = -1, steps = 0;
    std::string rowAfter;  // captions of lo..hi
};

// A pointer belongs to a slot when it stands 19 pixels right of that card's left edge: 47 is slot
// 0 while its card is at 28. The current positions are used because exchanges shift the cards; -1
// means no slot matches.
int SlotAt(const Row& r, int pointerLeft) {
    for (int k = 0; k < 10; ++k)
        if (r.left[static_cast<size_t>(k)] + 19 == pointerLeft) return k;
    return -1;
}

std::string Range(const Row& r, int lo, int hi) {
    std::string s;
    for (int k = lo; k <= hi; ++k) s += (k > lo ? " " : "") + r.caption[static_cast<size_t>(k)];
    return s;
}

// One entry for each pass, that is, each choice of a pivot, so a call that exchanges several times
// gives several entries with the same lo and hi. A pass opens when a card turns aqua, collects
// pointer moves and the swap, and closes at the next pass, the next call or the end of the run.
std::vector<QuickPass> QuickPasses(const std::vector<Event>& ev) {
    std::vector<QuickPass> out;
    Replay replay;
    int lo = -1, hi = -1, lefts = 0;
    const Event* prev = nullptr;
    auto close = [&] {
        // Fills in the row only once, so closing a pass again at a later event does no harm.
        if (!out.empty() && out.back().rowAfter.empty()) out.back().rowAfter = Range(replay.Now(), out.back().lo, out.back().hi);
    };
    for (const auto& e : ev) {
        // Positions are looked up in the row as it was before this event.
        const Row before = replay.Now();
        replay.Apply(e);
        if (e.type == Event::RunEnd) close();
        if (e.type == Event::Set && e.control == "Panel13" && prev != nullptr && prev->type == Event::Set &&
            prev->control == "Panel12" && SlotAt(before, std::get<int>(e.value)) >= 0) {
            // O and X placed on two slots one right after the other: a call begins
            // (the Start command's reset brings them home, to no slot)
            if (!out.empty() && !out.back().oSlots.empty()) out.back().oSlots.pop_back();
            close();
            lo = SlotAt(before, std::get<int>(prev->value));
            hi = SlotAt(before, std::get<int>(e.value));
        } else if (e.type == Event::Set && e.prop == vcl::TProperty::Color &&
                   std::get<vcl::TColor>(e.value) == vcl::clAqua) {
            close();
            QuickPass p;
            p.lo = lo;
            p.hi = hi;
            // The colour event names only the card; its slot gives the pivot's caption.
            for (size_t k = 0; k < 10; ++k)
                if (before.karten[k] == e.control) p.pivot = before.caption[k];
            out.push_back(p);
            lefts = 0;
        } else if (!out.empty() && e.type == Event::Set && e.prop == vcl::TProperty::Left) {
            if (e.control == "Panel12") out.back().oSlots.push_back(SlotAt(before, std::get<int>(e.value)));
            else if (e.control == "Panel13") out.back().xSlots.push_back(SlotAt(before, std::get<int>(e.value)));
            else ++lefts;
        } else if (!out.empty() && e.type == Event::Swap) {
            out.back().a = e.a;
            out.back().b = e.b;
            // Both cards move once in each step, so 18 position writes make 9 steps.
            out.back().steps = lefts / 2;
        }
        prev = &e;
    }
    // Covers a timeline where the sort was called directly and no run end closed the last pass.
    close();
    return out;
}

TEST(QuickSort, CallsAndPassesOnTheStartRow) {
    const auto passes = QuickPasses(RunItem(kQuick));
    struct Z {
        int lo, hi;
        const char* pivot;
        std::vector<int> o, x;
        int a, b, steps;
        const char* row;
    };
    // First row: pivot 24 stands in slot 4, O stops at once on 25 in slot 0 and X on 20 in slot 9,
    // so those two change places. In the second, O passes 10 and 18 and stops on 30 in slot 3.
    // Equal a and b mean a slot exchanged with itself, with no steps.
    const std::vector<Z> table = {
        {0, 9, "24", {}, {}, 0, 9, 9, "20 10 18 30 24 12 35 33 18 25"},
        {0, 9, "24", {1, 2}, {}, 3, 8, 5, "20 10 18 18 24 12 35 33 30 25"},
        {0, 9, "24", {}, {7, 6}, 4, 5, 1, "20 10 18 18 12 24 35 33 30 25"},
        {0, 4, "18", {}, {}, 0, 4, 4, "12 10 18 18 20"},
        {0, 4, "18", {1}, {}, 2, 3, 1, "12 10 18 18 20"},
        {0, 2, "10", {}, {2}, 0, 1, 1, "10 12 18"},
        {1, 2, "12", {}, {2}, 1, 1, 0, "12 18"},
        {3, 4, "18", {}, {4}, 3, 3, 0, "18 20"},
        {5, 9, "33", {5}, {}, 6, 9, 3, "24 25 33 30 35"},
        {5, 9, "33", {}, {}, 7, 8, 1, "24 25 30 33 35"},
        {5, 7, "25", {5}, {7}, 6, 6, 0, "24 25 30"},
        {8, 9, "33", {}, {9}, 8, 8, 0, "33 35"},
    };
    ASSERT_EQ(passes.size(), table.size());
    for (size_t n = 0; n < table.size(); ++n) {
        SCOPED_TRACE("row " + std::to_string(n + 1));
        const QuickPass& p = passes[n];
        const Z& z = table[n];
        EXPECT_EQ(p.lo, z.lo);
        EXPECT_EQ(p.hi, z.hi);
        EXPECT_EQ(p.pivot, z.pivot);
        EXPECT_EQ(p.oSlots, z.o);
        EXPECT_EQ(p.xSlots, z.x);
        EXPECT_EQ(p.a, z.a);
        EXPECT_EQ(p.b, z.b);
        EXPECT_EQ(p.steps, z.steps);
        EXPECT_EQ(p.rowAfter, z.row);
    }
}

struct QuickEnde {
    int runs;  // Quick Sort runs one after the other from the layout
    std::array<int, 10> left;
};

class QuickSortEnd : public ::testing::TestWithParam<QuickEnde> {};

TEST_P(QuickSortEnd, OffsetsAquaCardsAndWaits) {
    const QuickEnde z = GetParam();
    std::vector<trace::Input> in = {At(0, Action::Select, kQuick)};
    // One run waits 69000 ms, so starts 100000 apart follow each other without nesting.
    for (int r = 0; r < z.runs; ++r) in.push_back(At(100000u * static_cast<unsigned>(r), Action::Start));
    const auto ev = Simulate(in);
    const auto& f = Final(ev);
    if (z.runs == 1) {
        EXPECT_EQ(f.karten, Panels({2, 6, 9, 3, 10, 5, 1, 4, 8, 7}));
    }
    EXPECT_EQ(f.caption, (std::array<std::string, 10>{"10", "12", "18", "18", "20", "24", "25", "30", "33", "35"}));
    // The places differ after a second run, because it starts from where the first left the cards.
    EXPECT_EQ(f.left, z.left);
    EXPECT_EQ(f.top, (std::array<int, 10>{153, 153, 153, 153, 153, 153, 153, 153, 153, 153}));
    for (size_t k = 0; k < 10; ++k) EXPECT_EQ(f.color[k], k == 0 || k == 5 ? "clAqua" : "clBtnFace") << k;
    EXPECT_EQ(f.o, f.left[8] + 19);
    EXPECT_EQ(f.x, f.left[9] + 19);
    EXPECT_EQ(SumOfWaits(ev), 69000 * z.runs);
    std::map<int, int> waits;
    for (const auto& e : ev)
        if (e.type == Event::Wait) ++waits[e.ms];
    // Twelve passes wait 2000 each and their exchanges 500 each. The 25 steps give 50 waits of
    // 300; 12 scan moves and 12 exchanges give 24 of 1000.
    EXPECT_EQ(waits[2000], 12 * z.runs);
    EXPECT_EQ(waits[300], 50 * z.runs);
    EXPECT_EQ(waits[500], 12 * z.runs);
    EXPECT_EQ(waits[1000], 24 * z.runs);
}

INSTANTIATE_TEST_SUITE_P(QuickSort, QuickSortEnd,
                         ::testing::Values(QuickEnde{1, {28, 88, 148, 203, 264, 320, 376, 435, 495, 553}},
                                           QuickEnde{2, {30, 88, 147, 206, 263, 322, 376, 435, 493, 550}}));

TEST(QuickSort, EndPointersAndRechtsXAfterTheFirstRun) {
    const auto ev = RunItem(kQuick);
    const auto& f = Final(ev);
    EXPECT_EQ(f.o, 514);
    EXPECT_EQ(f.x, 572);
    int rechtsXInside = 0;  // read after the run, while the program still runs
    Simulate({At(0, Action::Select, kQuick), At(0, Action::Start), CallAt(100000, [&] { rechtsXInside = RechtsX; })});
    // One more than X's final 572: slot 9's card stood at 554 before the first exchange and ends
    // at 553.
    EXPECT_EQ(rechtsXInside, 573);
}

TEST(QuickSort, ARangeOfTwoSlotsInOrder) {
    const auto ev = Simulate({CallAt(0, [] { Form1->QuickSort(8, 9); })});
    EXPECT_EQ(SumOfWaits(ev), 4500);
    const auto passes = QuickPasses(ev);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_TRUE(passes[0].oSlots.empty());
    EXPECT_EQ(passes[0].xSlots, std::vector<int>{9});
    EXPECT_EQ(passes[0].a, 8);
    EXPECT_EQ(passes[0].b, 8);
}

// Two nested runs inside one Quick Sort run: the first sorts the row while
// the exchange of slots 0 and 9 is under way, the second while the call over
// slots 5 to 9 exchanges its pivot slot 7 with slot 9. The outer call then
// finds the greatest caption in its pivot slot and starts its upward scan right
// of it; without a bound of its own that scan would run past slot 9.
TEST(QuickSort, ScansStayWithinTheRowWhenNestedRunsReorderIt) {
    const auto ev = Simulate({At(0, Action::Select, kQuick), At(0, Action::Start), At(2000, Action::Start),
                              At(110000, Action::Start), At(110000, Action::Close)});
    int begun = 0, ended = 0, deepest = 0;
    for (const auto& e : ev) {
        begun += e.type == Event::RunBegin;
        ended += e.type == Event::RunEnd;
        // The outer run counts as depth 1, so 2 means the nested runs came one after the other,
        // not inside each other.
        if (e.type == Event::RunBegin) deepest = std::max(deepest, e.depth);
        if (e.type == Event::Swap) {
            EXPECT_GE(e.a, 0);
            EXPECT_LE(e.b, 9);
        }
    }
    EXPECT_EQ(begun, 3);
    EXPECT_EQ(ended, 3);
    EXPECT_EQ(deepest, 2);
    EXPECT_EQ(CountOf(ev, Event::Exit), 1);  // the close during the run ends the program after it
    const auto& f = Final(ev);
    // Ten different names show that no card was lost or entered twice in the table.
    EXPECT_EQ(std::set<std::string>(f.karten.begin(), f.karten.end()).size(), 10u);
}

}  // namespace
