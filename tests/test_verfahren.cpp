// Tausch, Bubble, Auswählen and Einfügen Sort: their passes on the row that
// "Start" sets, their end states, and rows that "Start" never makes.
#include <algorithm>
#include <set>

#include "TestHilfe.h"
#include "grafische_Darstellung.h"

namespace {

constexpr int kTausch = 0, kBubble = 1, kAuswaehlen = 2, kEinfuegen = 3;

std::vector<int> SwapSlots(const Pass& p, bool lower) {
    std::vector<int> out;
    for (auto [a, b] : p.swaps) out.push_back(lower ? a : b);
    return out;
}

// ---------------------------------------------------------------------------
// Tausch Sort and Bubble Sort: pairs exchanged, row after each pass, waits so far.

struct PassZeile {
    std::vector<int> pairs;  // j of every exchange of the slots j and j+1, in order
    const char* rowAfter;
    std::int64_t waitedSoFar;
};

void ExpectPasses(const std::vector<Event>& ev, const std::vector<PassZeile>& table) {
    const auto passes = Passes(ev);
    ASSERT_EQ(passes.size(), table.size());
    for (size_t p = 0; p < table.size(); ++p) {
        SCOPED_TRACE("pass " + std::to_string(p + 1));
        EXPECT_EQ(SwapSlots(passes[p], true), table[p].pairs);
        EXPECT_EQ(passes[p].after.Captions(), table[p].rowAfter);
        EXPECT_EQ(passes[p].waitedSoFar, table[p].waitedSoFar);
        EXPECT_EQ(passes[p].oLeft, kLayoutLeft[p] + 19);  // O on slot p
    }
}

TEST(TauschSort, PassesOnTheStartRow) {
    ExpectPasses(RunItem(kTausch), {
                                       {{0, 1, 3, 4, 6, 7, 8}, "10 18 25 24 12 30 33 18 20 35", 23000},
                                       {{2, 3, 6, 7}, "10 18 24 12 25 30 18 20 33 35", 38500},
                                       {{2, 5, 6}, "10 18 12 24 25 18 20 30 33 35", 51500},
                                       {{1, 4, 5}, "10 12 18 24 18 20 25 30 33 35", 64500},
                                       {{3, 4}, "10 12 18 18 20 24 25 30 33 35", 75000},
                                       {{}, "10 12 18 18 20 24 25 30 33 35", 80500},
                                       {{}, "10 12 18 18 20 24 25 30 33 35", 86000},
                                       {{}, "10 12 18 18 20 24 25 30 33 35", 91500},
                                       {{}, "10 12 18 18 20 24 25 30 33 35", 97000},
                                       {{}, "10 12 18 18 20 24 25 30 33 35", 102500},
                                   });
}

TEST(BubbleSort, PassesOnTheStartRow) {
    ExpectPasses(RunItem(kBubble), {
                                       {{7, 6, 4, 3, 2, 0}, "10 25 12 18 30 24 18 35 33 20", 20500},
                                       {{8, 7, 5, 4, 1}, "10 12 25 18 18 30 24 20 35 33", 38000},
                                       {{8, 6, 5, 2}, "10 12 18 25 18 20 30 24 33 35", 52500},
                                       {{6, 3}, "10 12 18 18 25 20 24 30 33 35", 61500},
                                       {{4}, "10 12 18 18 20 25 24 30 33 35", 67500},
                                       {{5}, "10 12 18 18 20 24 25 30 33 35", 73000},
                                       {{}, "10 12 18 18 20 24 25 30 33 35", 75500},
                                       {{}, "10 12 18 18 20 24 25 30 33 35", 77500},
                                       {{}, "10 12 18 18 20 24 25 30 33 35", 79000},
                                   });
}

// Tausch Sort waits 500 ms before X moves; Bubble Sort moves X first. In an
// exchange Tausch Sort drops the right card, Bubble Sort the left one.
TEST(TauschUndBubble, OrderWithinAStepAndWhichCardDrops) {
    // The first 22 steps are the Start command's reset (pointers home, colour and caption of ten cards).
    auto tausch = Steps(RunItem(kTausch), true);
    // First pass, first pair: X home, 1000, O on slot 0, 500, X on slot 1, then the exchange drops "10".
    const std::vector<std::string> tauschStart = {"0 Panel13.Left=44", "0 wait 1000", "1001 Panel12.Left=47",
                                                  "1001 wait 500",     "1502 Panel13.Left=105", "1502 wait 500",
                                                  "2003 Panel02.Top=223"};
    ASSERT_GT(tausch.size(), 22u);
    EXPECT_EQ(std::vector<std::string>(tausch.begin() + 22, tausch.begin() + 29), tauschStart);

    auto bubble = Steps(RunItem(kBubble), true);
    // X to RechtsX, 1000, O on slot 0, X on slot 9, 500, "18" < "20"; X on slot 8, 500:
    // "33" > "18", so the exchange drops the left card ("33", Panel08) and moves it right.
    const std::vector<std::string> bubbleStart = {
        "0 Panel13.Left=573",   "0 wait 1000",          "1001 Panel12.Left=47", "1001 Panel13.Left=573",
        "1001 wait 500",        "1502 Panel13.Left=515", "1502 wait 500",       "2003 wait 500",
        "2504 Panel08.Top=223", "2504 wait 500",        "3005 Panel08.Left=496"};
    EXPECT_EQ(std::vector<std::string>(bubble.begin() + 22, bubble.begin() + 33), bubbleStart);
}

// ---------------------------------------------------------------------------
// Auswählen Sort: chosen slot and card, the card that jumps, slide moves, waits.

struct AuswahlZeile {
    int chosenSlot;
    const char* chosenCard;
    const char* jumpingCard;  // "" when the chosen card is already in place
    int slideMoves;
    std::int64_t waited;
};

TEST(AuswaehlenSort, PassesOnTheStartRow) {
    const std::vector<AuswahlZeile> table = {
        {1, "Panel02", "Panel01", 1, 9000},  {5, "Panel06", "Panel01", 4, 10000}, {8, "Panel09", "Panel03", 6, 10500},
        {8, "Panel03", "Panel04", 5, 9500},  {9, "Panel10", "Panel05", 5, 9000},  {9, "Panel05", "Panel01", 4, 8000},
        {9, "Panel01", "Panel07", 3, 7000},  {8, "Panel04", "Panel08", 1, 5500},  {8, "Panel08", "", 0, 4500},
    };
    const auto passes = Passes(RunItem(kAuswaehlen));
    ASSERT_EQ(passes.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE("pass " + std::to_string(i));
        const Pass& p = passes[i];
        const AuswahlZeile& z = table[i];
        ASSERT_EQ(p.swaps.size(), 1u);
        EXPECT_EQ(p.swaps[0], std::make_pair(static_cast<int>(i), z.chosenSlot));
        EXPECT_EQ(p.limeCards, std::vector<std::string>{z.chosenCard});
        EXPECT_EQ(p.dropped, std::vector<std::string>{z.chosenCard});
        EXPECT_EQ(p.before.karten[static_cast<size_t>(z.chosenSlot)], z.chosenCard);
        // Slide moves are the chosen card's Left writes; then the pass's card writes its Left once.
        ASSERT_FALSE(p.leftWrites.empty());
        int slides = 0;
        for (size_t w = 0; w + 1 < p.leftWrites.size(); ++w) slides += p.leftWrites[w].first == z.chosenCard;
        EXPECT_EQ(slides, z.slideMoves);
        EXPECT_EQ(static_cast<int>(p.leftWrites.size()), z.slideMoves + 1);
        EXPECT_EQ(p.leftWrites.back().first, p.before.karten[i]);
        if (*z.jumpingCard != '\0') {
            EXPECT_EQ(p.before.karten[i], z.jumpingCard);
            EXPECT_EQ(p.after.karten[static_cast<size_t>(z.chosenSlot)], z.jumpingCard);
        }
        EXPECT_EQ(p.waited, z.waited);
    }
}

// ---------------------------------------------------------------------------
// Einfügen Sort: dropped card, cards passed, where it comes to rest, waits.

struct EinfuegeZeile {
    const char* dropped;
    std::vector<std::string> passed;  // captions of the cards passed, in order
    int restSlot;
    std::int64_t waited;
};

TEST(EinfuegenSort, PassesOnTheStartRow) {
    const std::vector<EinfuegeZeile> table = {
        {"Panel01", {}, 0, 1500},
        {"Panel02", {"25"}, 0, 3000},
        {"Panel03", {"25"}, 1, 3000},
        {"Panel04", {}, 3, 1500},
        {"Panel05", {"30", "25"}, 2, 4500},
        {"Panel06", {"30", "25", "24", "18"}, 1, 7500},
        {"Panel07", {}, 6, 1500},
        {"Panel08", {"35"}, 6, 3000},
        {"Panel09", {"35", "33", "30", "25", "24"}, 3, 9000},
        {"Panel10", {"35", "33", "30", "25", "24"}, 4, 9000},
    };
    const auto passes = Passes(RunItem(kEinfuegen));
    ASSERT_EQ(passes.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE("pass " + std::to_string(i));
        const Pass& p = passes[i];
        const EinfuegeZeile& z = table[i];
        EXPECT_EQ(p.dropped, std::vector<std::string>{z.dropped});
        EXPECT_EQ(p.limeCards, std::vector<std::string>{z.dropped});
        std::vector<std::string> passed;
        for (const auto& [card, left] : p.leftWrites)
            if (card != z.dropped) {
                const auto k = std::find(p.before.karten.begin(), p.before.karten.end(), card) - p.before.karten.begin();
                passed.push_back(p.before.caption[static_cast<size_t>(k)]);
            }
        EXPECT_EQ(passed, z.passed);
        EXPECT_EQ(p.after.karten[static_cast<size_t>(z.restSlot)], z.dropped);
        EXPECT_EQ(static_cast<int>(p.swaps.size()), static_cast<int>(z.passed.size()));
        EXPECT_EQ(p.waited, z.waited);
        EXPECT_EQ(p.after.top[static_cast<size_t>(z.restSlot)], 153);
    }
}

// ---------------------------------------------------------------------------
// End states of a first run.

struct Ende {
    int item;
    std::array<int, 10> panels;
    int limeExcept;  // -1: none lime; 0: all lime; n: all lime but Panel n
    int o, x;
    std::int64_t waited;
    int waits;
};

class EndState : public ::testing::TestWithParam<Ende> {};

TEST_P(EndState, OfAFirstRun) {
    const Ende z = GetParam();
    const auto ev = RunItem(z.item);
    const auto& f = Final(ev);
    EXPECT_EQ(f.caption, (std::array<std::string, 10>{"10", "12", "18", "18", "20", "24", "25", "30", "33", "35"}));
    EXPECT_EQ(f.karten, Panels(z.panels));
    EXPECT_EQ(f.left, kLayoutLeft);
    EXPECT_EQ(f.top, (std::array<int, 10>{153, 153, 153, 153, 153, 153, 153, 153, 153, 153}));
    for (size_t k = 0; k < 10; ++k) {
        const bool lime = z.limeExcept >= 0 && f.karten[k] != PanelName(z.limeExcept);
        EXPECT_EQ(f.color[k], lime ? "clLime" : "clBtnFace") << f.karten[k];
    }
    EXPECT_EQ(f.o, z.o);
    EXPECT_EQ(f.x, z.x);
    EXPECT_EQ(SumOfWaits(ev), z.waited);
    EXPECT_EQ(CountOf(ev, Event::Wait), z.waits);
}

INSTANTIATE_TEST_SUITE_P(
    Verfahren, EndState,
    ::testing::Values(Ende{kTausch, {2, 6, 3, 9, 10, 5, 1, 4, 8, 7}, -1, 573, 573, 102500, 10 + 90 + 19 * 5},
                      Ende{kBubble, {2, 6, 3, 9, 10, 5, 1, 4, 8, 7}, -1, 515, 573, 79000, 9 + 45 + 19 * 5},
                      Ende{kAuswaehlen, {2, 6, 9, 3, 10, 5, 1, 4, 8, 7}, 7, 515, 573, 73000, 137},
                      Ende{kEinfuegen, {2, 6, 3, 9, 10, 5, 1, 4, 8, 7}, 0, 573, 281, 43500, 77}));

// Equal captions: Auswählen Sort chooses the rightmost smallest, so the two
// "18" cards change their order; Einfügen, Tausch and Bubble Sort keep it.
TEST(Verfahren, OrderOfTheTwoEqualCards) {
    for (int item : {kTausch, kBubble, kAuswaehlen, kEinfuegen}) {
        const auto ev = RunItem(item);
        const auto& f = Final(ev);
        const bool swapped = item == kAuswaehlen;
        EXPECT_EQ(f.karten[2], swapped ? "Panel09" : "Panel03") << item;
        EXPECT_EQ(f.karten[3], swapped ? "Panel03" : "Panel09") << item;
    }
}

// ---------------------------------------------------------------------------
// Runs after runs: the reset goes by slot on the table the last run left, and
// every run of the same item makes the same exchanges and waits.

std::vector<std::vector<Event>> TopLevelRuns(const std::vector<Event>& ev) {
    std::vector<std::vector<Event>> runs;
    for (const auto& e : ev) {
        if (e.type == Event::RunBegin && e.depth == 1) runs.emplace_back();
        if (!runs.empty()) runs.back().push_back(e);
    }
    return runs;
}

std::vector<std::string> SwapsAndWaits(const std::vector<Event>& run) {
    std::vector<std::string> out;
    for (const auto& e : run) {
        if (e.type == Event::Swap) out.push_back("swap " + std::to_string(e.a) + " " + std::to_string(e.b));
        if (e.type == Event::Wait) out.push_back("wait " + std::to_string(e.ms));
    }
    return out;
}

TEST(Verfahren, ARunAfterAnotherMakesTheSameExchangesBySlot) {
    for (int item : {kTausch, kBubble, kAuswaehlen, kEinfuegen}) {
        SCOPED_TRACE("item " + std::to_string(item));
        const int before = (item + 2) % 5;  // Auswählen, Einfügen, Quick and Tausch Sort go first
        const auto ev = Simulate({At(0, Action::Select, before), At(0, Action::Start),
                                  At(200000, Action::Select, item), At(200000, Action::Start), At(400000, Action::Start)});
        const auto runs = TopLevelRuns(ev);
        ASSERT_EQ(runs.size(), 3u);
        const auto alone = TopLevelRuns(RunItem(item));
        EXPECT_EQ(SwapsAndWaits(runs[1]), SwapsAndWaits(alone[0]));
        EXPECT_EQ(SwapsAndWaits(runs[2]), SwapsAndWaits(alone[0]));
        const auto& f = Final(ev);
        EXPECT_TRUE(std::is_sorted(f.caption.begin(), f.caption.end()));
        EXPECT_EQ(std::set<std::string>(f.karten.begin(), f.karten.end()).size(), 10u);
    }
}

// A "Start" inside a run of each procedure: the nested run plays to its end,
// the interrupted one goes on, the table stays a permutation of the ten
// cards, and a close given during the runs ends the program after them.
TEST(Verfahren, ANestedStartInsideEachProcedure) {
    for (int item : {kTausch, kBubble, kAuswaehlen, kEinfuegen}) {
        SCOPED_TRACE("item " + std::to_string(item));
        const auto ev = Simulate({At(0, Action::Select, item), At(0, Action::Start), At(7000, Action::Start),
                                  At(8000, Action::Close)});
        EXPECT_EQ(CountOf(ev, Event::RunBegin), 2);
        EXPECT_EQ(CountOf(ev, Event::RunEnd), 2);
        ASSERT_GE(ev.size(), 3u);
        EXPECT_EQ(ev[ev.size() - 3].type, Event::RunEnd);
        EXPECT_EQ(ev[ev.size() - 3].depth, 1);
        EXPECT_EQ(ev[ev.size() - 2].type, Event::Exit);
        const auto& f = Final(ev);
        EXPECT_EQ(std::set<std::string>(f.karten.begin(), f.karten.end()).size(), 10u);
        std::multiset<std::string> captions(f.caption.begin(), f.caption.end());
        EXPECT_EQ(captions, (std::multiset<std::string>{"25", "10", "18", "30", "24", "12", "35", "33", "18", "20"}));
    }
}

// After a Quick Sort run the cards stand a few pixels off; the neighbour
// exchange and the procedures only hand Left values on, so the positions by
// slot survive any later run, and Bubble Sort's X goes to 573, then 572.
TEST(Verfahren, PositionsLeftByQuickSortSurviveTheOtherProcedures) {
    const std::array<int, 10> shifted = {28, 88, 148, 203, 264, 320, 376, 435, 495, 553};
    for (int item : {kTausch, kBubble, kAuswaehlen, kEinfuegen}) {
        SCOPED_TRACE("item " + std::to_string(item));
        const auto ev = Simulate({At(0, Action::Select, 4), At(0, Action::Start),
                                  At(200000, Action::Select, item), At(200000, Action::Start)});
        EXPECT_EQ(Final(ev).left, shifted);
        if (item != kBubble) continue;
        const auto runs = TopLevelRuns(ev);
        ASSERT_EQ(runs.size(), 2u);
        std::vector<int> xAtPassStart;
        for (size_t i = 0; i + 3 < runs[1].size(); ++i)
            if (runs[1][i].type == Event::Wait && runs[1][i].ms == 1000)
                xAtPassStart.push_back(std::get<int>(runs[1][i - 1].value)),
                    xAtPassStart.push_back(std::get<int>(runs[1][i + 2].value));
        EXPECT_EQ(xAtPassStart, (std::vector<int>{573, 572, 573, 572, 573, 572, 573, 572, 573, 572, 573, 572, 573,
                                                  572, 573, 572, 573, 572}));
    }
}

}  // namespace
