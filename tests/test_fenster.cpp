// The window, the capture at creation, the Start command, and what input
// does during a run.
#include <algorithm>
#include <set>

#include "TestHilfe.h"
#include "grafische_Darstellung.h"
#include "vcl/Forms.h"

namespace {

// The checks sit in a callback due at virtual time 0, because Form1 has to be inspected while the
// simulation is running; nothing is started, so the values are those of the untouched window.
TEST(Fenster, WhenTheWindowOpens) {
    // Set inside the callback and tested after the simulation: if the callback were not called,
    // none of its expectations would run and the test would pass without having looked at
    // anything.
    bool checked = false;
    Simulate({CallAt(0, [&] {
        checked = true;
        EXPECT_EQ(Form1->Caption(), "Mirelo  ;  Grafische Darstellung von Sortierverfahren");
        EXPECT_TRUE(Form1->Visible());
        const std::array<const char*, 10> start = {"25", "10", "18", "30", "24", "12", "35", "33", "18", "20"};
        for (int k = 0; k < 10; ++k) {
            // The cast is unchecked, so the first ten components must be the cards; the list of
            // names further down pins that order.
            vcl::TControl* c = static_cast<vcl::TControl*>(Form1->Components(k));
            EXPECT_EQ(c->Caption(), start[static_cast<size_t>(k)]);
            EXPECT_EQ(c->Left(), kLayoutLeft[static_cast<size_t>(k)]);
            EXPECT_EQ(c->Top(), 153);
            EXPECT_EQ(c->Color(), vcl::clBtnFace);
        }
        EXPECT_EQ(Form1->Panel12->Left(), 44);
        EXPECT_EQ(Form1->Panel13->Left(), 44);
        EXPECT_EQ(Form1->Panel12->Top(), 100);
        EXPECT_EQ(Form1->Panel13->Top(), 112);
        EXPECT_EQ(Form1->Panel12->Color(), vcl::clRed);
        EXPECT_EQ(Form1->Panel13->Color(), vcl::clLime);
        // With item 0 preselected, a Start without a Select runs Tausch Sort, which the test of
        // nested runs below relies on.
        EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 0);
        EXPECT_EQ(Form1->RadioGroup1->Items(), (std::vector<std::string>{"Tausch Sort", "Bubble Sort", "Auswählen Sort",
                                                                         "Einfügen Sort", "Quick Sort"}));
        EXPECT_EQ(Form1->ActiveControl(), Form1->Button2);
        // Creation order is stacking order: the cards lowest, X on top; the
        // screen reader's texts and the narrator after the controls.
        std::vector<std::string> names;
        for (int i = 0; i < Form1->ComponentCount(); ++i) names.push_back(Form1->Components(i)->Name());
        EXPECT_EQ(names, (std::vector<std::string>{"Panel01", "Panel02", "Panel03", "Panel04", "Panel05", "Panel06",
                                                   "Panel07", "Panel08", "Panel09", "Panel10", "Button2", "RadioGroup1",
                                                   "Panel12", "Panel13", "Vorlesetexte", "Erzaehler"}));
    })});
    EXPECT_TRUE(checked);
}

TEST(Fenster, FormCreateCapturesTheRowAndThePointers) {
    Simulate({CallAt(0, [] {
        const std::array<vcl::TPanel*, 10> panels = {Form1->Panel01, Form1->Panel02, Form1->Panel03, Form1->Panel04,
                                                     Form1->Panel05, Form1->Panel06, Form1->Panel07, Form1->Panel08,
                                                     Form1->Panel09, Form1->Panel10};
        // Compares the pointers themselves, not captions: 18 stands on both the third and the
        // ninth card, so equal captions would not prove that the right card is in the slot.
        for (int k = 0; k < 10; ++k) EXPECT_EQ(Karten[k], panels[static_cast<size_t>(k)]) << k;
        EXPECT_EQ(StartO, 44);
        EXPECT_EQ(StartX, 44);
        EXPECT_EQ(RechtsX, 573);
        // The captions are kept as strings in slot order, unsorted; they are the same ten that
        // ResetSteps expects to be written back.
        EXPECT_EQ(Startwerte,
                  (std::array<std::string, 10>{"25", "10", "18", "30", "24", "12", "35", "33", "18", "20"}));
    })});
}

// The reset before the procedure: pointers home, then colour and caption by slot.
std::vector<std::string> ResetSteps() {
    // The whole list is compared in order, so it fixes the sequence as well as the values: 2
    // pointer steps, then 10 pairs, 22 steps in all, with the colour before the caption in each
    // pair.
    std::vector<std::string> s = {"Panel12.Left=44", "Panel13.Left=44"};
    const std::array<const char*, 10> start = {"25", "10", "18", "30", "24", "12", "35", "33", "18", "20"};
    for (int k = 0; k < 10; ++k) {
        s.push_back(PanelName(k + 1) + ".Color=clBtnFace");
        s.push_back(PanelName(k + 1) + ".Caption=" + start[static_cast<size_t>(k)]);
    }
    return s;
}

std::vector<std::string> WithoutTime(const std::vector<std::string>& steps) {
    std::vector<std::string> out;
    // Cuts only up to the first space, so later spaces in a step survive. A step without a space
    // stays whole, since npos + 1 wraps to 0.
    for (const auto& s : steps) out.push_back(s.substr(s.find(' ') + 1));
    return out;
}

TEST(StartCommand, WithNoItemSelectedOnlyResets) {
    const auto ev = Simulate({At(0, Action::Select, -1), At(0, Action::Start)});
    EXPECT_EQ(WithoutTime(Steps(ev, true)), ResetSteps());
    EXPECT_EQ(Final(ev).item, -1);
}

// After a run that coloured or moved cards, "Start" resets colours and
// captions by slot, brings the pointers home and moves no card.
TEST(StartCommand, ResetsBySlotAfterEveryProcedureThatColours) {
    for (int item : {2, 3, 4}) {
        SCOPED_TRACE("item " + std::to_string(item));
        trace::FinalState afterFirst;
        std::vector<Event> second;
        bool inSecond = false;
        // The three inputs at 200000 rely on their order: item -1 is chosen first, so that the
        // Start after it only resets. By then the first run must have ended, or that Start would
        // fall inside it.
        const auto ev = Simulate({At(0, Action::Select, item), At(0, Action::Start), At(200000, Action::Select, -1),
                                  CallAt(200000, [&] { inSecond = true; }), At(200000, Action::Start)});
        Replay replay;
        Row beforeReset;
        for (const auto& e : ev) {
            // The row is copied before the event is applied, at the Select that precedes the
            // second Start. It therefore shows what the first run left behind, untouched by the
            // reset.
            if (e.type == Event::Input && e.t == 200000 && e.input == Action::Select) beforeReset = replay.Now();
            replay.Apply(e);
        }
        EXPECT_TRUE(inSecond);
        const auto& f = Final(ev);
        EXPECT_EQ(f.karten, beforeReset.karten);  // the table's order stays
        EXPECT_EQ(f.left, beforeReset.left);      // and so do the positions
        EXPECT_EQ(f.caption, (std::array<std::string, 10>{"25", "10", "18", "30", "24", "12", "35", "33", "18", "20"}));
        for (const auto& c : f.color) EXPECT_EQ(c, "clBtnFace");
        EXPECT_EQ(f.o, 44);
        EXPECT_EQ(f.x, 44);
        // Guards the colour check above: at least one card must have had another colour before the
        // reset, otherwise finding all ten in clBtnFace would prove nothing.
        EXPECT_NE(std::count(beforeReset.color.begin(), beforeReset.color.end(), "clBtnFace"), 10);
    }
}

TEST(StartCommand, AfterQuickSortTheCaptionsGoBySlotAndThePositionsStay) {
    const auto ev =
        Simulate({At(0, Action::Select, 4), At(0, Action::Start), At(100000, Action::Select, -1), At(100000, Action::Start)});
    const auto& f = Final(ev);
    // Read with the start captions, cards 2, 6, 9, 3, 10, 5, 1, 4, 8, 7 are 10, 12, 18, 18, 20,
    // 24, 25, 30, 33, 35: the sorted order outlives the reset although the captions no longer show
    // it. Card 9 precedes card 3, so the two 18s have changed places.
    EXPECT_EQ(f.karten, Panels({2, 6, 9, 3, 10, 5, 1, 4, 8, 7}));
    EXPECT_EQ(f.caption, (std::array<std::string, 10>{"25", "10", "18", "30", "24", "12", "35", "33", "18", "20"}));
    EXPECT_EQ(f.left, (std::array<int, 10>{28, 88, 148, 203, 264, 320, 376, 435, 495, 553}));
}

// ---------------------------------------------------------------------------
// Input during a run.

struct Lauf {
    // Virtual milliseconds; end stays 0 until the matching RunEnd has been seen.
    std::uint64_t begin, end;
    int item, depth;
};

// Pairs begin and end events into runs, listed in the order they began, so an outer run comes
// before those nested in it. Begin A, begin B, end B, end A gives A, B.
std::vector<Lauf> Runs(const std::vector<Event>& ev) {
    std::vector<Lauf> runs;
    // A stack of indices into runs, innermost last, because a nested run ends before the one
    // around it. Indices stay valid when push_back moves the elements; pointers would not.
    std::vector<size_t> open;
    for (const auto& e : ev) {
        if (e.type == Event::RunBegin) {
            open.push_back(runs.size());
            runs.push_back({e.t, 0, e.item, e.depth});
        } else if (e.type == Event::RunEnd) {
            EXPECT_FALSE(open.empty());
            // EXPECT_FALSE records the failure but does not leave the function, so this keeps
            // back() from being called on an empty vector.
            if (open.empty()) continue;
            EXPECT_EQ(runs[open.back()].depth, e.depth);
            runs[open.back()].end = e.t;
            open.pop_back();
        }
    }
    EXPECT_TRUE(open.empty()) << "a run that began has not ended";
    return runs;
}

TEST(InputDuringARun, CloseWhileIdleEndsTheProgramAtOnce) {
    const auto ev = Simulate({At(5000, Action::Close), At(5000, Action::Start), At(9000, Action::Start)});
    EXPECT_EQ(CountOf(ev, Event::Exit), 1);
    EXPECT_EQ(CountOf(ev, Event::RunBegin), 0);  // inputs still due are not delivered
    EXPECT_EQ(ev[ev.size() - 2].t, 5000u);
}

TEST(InputDuringARun, CloseDuringARunLetsItPlayToItsEndThenEnds) {
    // Einfügen Sort alone waits 43.5 s, so the clicks at 10000 and 20000 both fall inside the
    // first run, while 300000 lies after both runs.
    const auto ev = Simulate({At(0, Action::Select, 3), At(0, Action::Start), At(10000, Action::Close),
                              At(20000, Action::Start), At(300000, Action::Start)});
    const auto runs = Runs(ev);
    ASSERT_EQ(runs.size(), 2u);  // the click at 20000 still nests a run; the one at 300000 never comes
    EXPECT_EQ(runs[1].depth, 2);
    EXPECT_EQ(runs[1].begin, 20000u);
    ASSERT_GE(ev.size(), 3u);
    EXPECT_EQ(ev[ev.size() - 2].type, Event::Exit);
    EXPECT_EQ(ev[ev.size() - 2].t, runs[0].end);  // the program ends when the outermost run returns
    EXPECT_GT(runs[0].end, runs[1].end);
}

TEST(InputDuringARun, AnotherItemTakesEffectAtTheNextStart) {
    const auto ev = Simulate({At(0, Action::Select, 3), At(0, Action::Start), At(3000, Action::Select, 1),
                              At(200000, Action::Start)});
    const auto runs = Runs(ev);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].item, 3);
    EXPECT_EQ(runs[1].item, 1);
    // The first run stays Einfügen Sort (43.5 s of waits), the second is Bubble Sort (79 s).
    std::int64_t first = 0;
    // Waits before 200000 belong to the first run, which is long over when the second Start
    // arrives; the rest of the total is the second run's.
    for (const auto& e : ev)
        if (e.type == Event::Wait && e.t < 200000) first += e.ms;
    EXPECT_EQ(first, 43500);
    EXPECT_EQ(SumOfWaits(ev) - first, 79000);
}

TEST(InputDuringARun, AStartInsideARunNestsARunThatSortsTheRow) {
    const auto ev = Simulate({At(0, Action::Start), At(30000, Action::Start)});
    const auto runs = Runs(ev);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].depth, 2);
    EXPECT_EQ(runs[1].begin, 30000u);
    EXPECT_LT(runs[1].end, runs[0].end);
    // The interrupted run goes on with its own counters: it still makes its ten passes.
    EXPECT_EQ(SumOfWaits(ev), 102500 + 55000 + 2500 * (CountOf(ev, Event::Swap) - 19));
    const auto& f = Final(ev);
    // Ten different names mean that the interleaved runs neither lost a card from the table nor
    // entered one twice.
    EXPECT_EQ(std::set<std::string>(f.karten.begin(), f.karten.end()).size(), 10u);
}

// Fast clicking nests runs; at most 64 are in progress at once, so the stack
// never runs out, and every run that began ends.
TEST(InputDuringARun, AtMost64RunsAreInProgress) {
    std::vector<trace::Input> in = {At(0, Action::Select, 3)};
    // All 200 clicks are due at time 0, so each accepted one nests inside the run before it: 64
    // begin and the other 136 are refused.
    for (int n = 0; n < 200; ++n) in.push_back(At(0, Action::Start));
    in.push_back(At(1, Action::Close));
    const auto ev = Simulate(in);
    const auto runs = Runs(ev);
    EXPECT_EQ(runs.size(), 64u);
    int deepest = 0;
    for (const auto& r : runs) deepest = std::max(deepest, r.depth);
    EXPECT_EQ(deepest, 64);
    EXPECT_EQ(CountOf(ev, Event::RunRefused), 200 - 64);
    for (const auto& e : ev)
        if (e.type == Event::RunRefused) {
            // A refusal reports the depth already reached, not the 65 that the click would have
            // made.
            EXPECT_EQ(e.depth, 64);
        }
    EXPECT_EQ(CountOf(ev, Event::Exit), 1);
    const auto& f = Final(ev);
    EXPECT_EQ(std::set<std::string>(f.karten.begin(), f.karten.end()).size(), 10u);
}

}  // namespace
