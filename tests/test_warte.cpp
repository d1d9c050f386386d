// The paced wait and the neighbour exchange, on the simulated clock.
#include <algorithm>

#include "TestHilfe.h"
#include "Unit_Hilfe.h"
#include "grafische_Darstellung.h"
#include "vcl/Clock.h"

namespace {

struct WarteFall {
    std::uint32_t tickStart;
    std::int32_t ms;
    std::uint32_t elapsed;  // counter steps from the start reading to the return
};

class WarteDauer : public ::testing::TestWithParam<WarteFall> {};

TEST_P(WarteDauer, EndsAtTheFirstCheckPastItsTime) {
    const WarteFall f = GetParam();
    std::uint32_t before = 0, after = 0;
    Simulate({CallAt(0,
                [&] {
                    before = vcl::GetTickCount();
                    Warte(f.ms);
                    after = vcl::GetTickCount();
                })},
        f.tickStart);
    EXPECT_EQ(before, f.tickStart);
    EXPECT_EQ(static_cast<std::uint32_t>(after - before), f.elapsed);
}

INSTANTIATE_TEST_SUITE_P(Warte, WarteDauer,
                         ::testing::Values(WarteFall{0, 500, 501},            // strictly more than 500
                                           WarteFall{4294967295u - 100, 500, 501},  // the counter wraps inside
                                           WarteFall{4294967295u, 500, 501},        // wraps at the first check
                                           WarteFall{123456, 2000, 2001},
                                           WarteFall{0, 0, 1},   // the counter has to move on once
                                           WarteFall{0, -5, 1}));  // one pass of message handling

TEST(Warte, HandlesInputThatArrivesDuringTheWait) {
    int itemInside = -2;
    auto ev = Simulate({CallAt(0,
                          [&] {
                              Warte(500);
                              itemInside = Form1->RadioGroup1->ItemIndex();
                          }),
                   At(200, Action::Select, 3), At(500, Action::Select, 1), At(501, Action::Select, 4)});
    EXPECT_EQ(itemInside, 1);  // the clicks at 200 and 500 came inside the wait, the one at 501 after it
    std::vector<std::uint64_t> inputTimes;
    for (const auto& e : ev)
        if (e.type == Event::Input) inputTimes.push_back(e.t);
    EXPECT_EQ(inputTimes, (std::vector<std::uint64_t>{200, 500, 501}));
    EXPECT_EQ(Final(ev).item, 4);
}

struct TauscheFall {
    std::uint8_t a, b;
    std::vector<std::string> steps;
};

class Tausche : public ::testing::TestWithParam<TauscheFall> {};

TEST_P(Tausche, FiveStepsOf500ms) {
    const TauscheFall f = GetParam();
    auto ev = Simulate({CallAt(0, [&] { Form1->Tausche(f.a, f.b); })});
    EXPECT_EQ(Steps(ev), f.steps);
    EXPECT_EQ(SumOfWaits(ev), 2500);
    EXPECT_EQ(CountOf(ev, Event::Wait), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Tausche, Tausche,
    ::testing::Values(
        // "10" drops, passes left below "25", "25" moves right, "10" rises.
        TauscheFall{0, 1,
                    {"501 Panel02.Top=223", "1002 Panel02.Left=28", "1503 Panel01.Left=86", "2004 Panel02.Top=153",
                     "2505 swap 0 1"}},
        // "25" drops and passes right below "10", which moves left.
        TauscheFall{1, 0,
                    {"501 Panel01.Top=223", "1002 Panel01.Left=86", "1503 Panel02.Left=28", "2004 Panel01.Top=153",
                     "2505 swap 0 1"}},
        // A slot with itself: down and up again in place.
        TauscheFall{4, 4,
                    {"501 Panel05.Top=223", "1002 Panel05.Left=262", "1503 Panel05.Left=262", "2004 Panel05.Top=153",
                     "2505 swap 4 4"}}));

// A run started inside the exchange reorders the table; the steps that follow
// act on the cards that the two slots hold then.
TEST(Tausche, StepsAfterANestedRunActOnTheSlotsAsTheyAreThen) {
    auto ev = Simulate({CallAt(0, [] { Form1->Tausche(0, 1); }), At(600, Action::Start)});
    auto nestedEnd = std::find_if(ev.begin(), ev.end(), [](const Event& e) { return e.type == Event::RunEnd; });
    ASSERT_NE(nestedEnd, ev.end());
    const std::vector<Event> after(nestedEnd, ev.end());
    std::vector<std::string> steps;
    for (const std::string& s : Steps(after)) steps.push_back(s.substr(s.find(' ') + 1));
    // The nested run left "10" (Panel02) in slot 0 and "12" (Panel06) in slot 1 at the layout places.
    // Step 2 moves Panel06 below slot 0, step 3 moves Panel02 to Panel06's saved place, and step 4
    // lifts Panel06, which never dropped, 70 pixels above the row.
    EXPECT_EQ(steps, (std::vector<std::string>{"Panel06.Left=28", "Panel02.Left=86", "Panel06.Top=83", "swap 0 1"}));
}

}  // namespace
