// The monkey's generator and checker, hand-made schedules of the kinds it
// generates, and ten thousand clicks inside one run.
#include <functional>
#include <set>

#include "Monkey.h"
#include "trace/Argumente.h"
#include "grafische_Darstellung.h"

namespace {

using monkey::Plan;

trace::Input In(std::uint64_t t, Action a, int item = 0) { return At(t, a, item); }

// Cuts at each single blank and knows no quoting, so it fits command lines whose arguments hold no
// blanks. An empty text gives no pieces.
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t sp = s.find(' ', pos);
        out.push_back(s.substr(pos, sp - pos));
        if (sp == std::string::npos) break;
        pos = sp + 1;
    }
    return out;
}

// ---------------------------------------------------------------------------
// The generator: reproducible, replayable by the trace driver's command line,
// and varied enough to reach what the campaign is for.

TEST(MonkeyPlan, CommandLineReplaysThePlan) {
    // The last seed is the largest 64-bit value, so seeds that need the full width are covered as
    // well.
    for (std::uint64_t seed : {1ull, 2ull, 77ull, 1234ull, 99999ull, 18446744073709551615ull}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Plan p = monkey::MakePlan(seed);
        EXPECT_EQ(monkey::CommandLine(p), monkey::CommandLine(monkey::MakePlan(seed)));
        std::vector<std::string> args = Split(monkey::CommandLine(p));
        ASSERT_EQ(args.front(), "grafische_darstellung_trace");
        args.erase(args.begin());
        trace::Options o;
        std::string error;
        ASSERT_TRUE(trace::ParseArguments(args, o, error)) << error;
        EXPECT_EQ(o.tickStart, p.tickStart);
        // ASSERT rather than EXPECT, because the loop below indexes o.inputs by the plan's length.
        ASSERT_EQ(o.inputs.size(), p.inputs.size());
        for (std::size_t i = 0; i < p.inputs.size(); ++i) {
            EXPECT_EQ(o.inputs[i].t, p.inputs[i].t);
            EXPECT_EQ(o.inputs[i].action, p.inputs[i].action);
            EXPECT_EQ(o.inputs[i].item, p.inputs[i].item);
        }
    }
}

// A plan without inputs (quiet stretches only) is the program alone.
TEST(MonkeyPlan, CommandLineOfAPlanWithoutInputsNamesTheProgramOnly) {
    monkey::Plan p;
    // A tick start of 0 adds nothing to the command line, while the 7 set below adds its option.
    EXPECT_EQ(monkey::CommandLine(p, "/bin/trace"), "/bin/trace");
    p.tickStart = 7;
    EXPECT_EQ(monkey::CommandLine(p, "/bin/trace"), "/bin/trace --tick-start 7");
}

TEST(MonkeyPlan, SeedsReachEveryKindOfSchedule) {
    // Each kind found adds its name once, and the set must match exactly at the end, so a kind
    // that no longer turns up within 300 seeds shows in the failure by its missing name.
    std::set<std::string> seen;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        const Plan p = monkey::MakePlan(seed);
        int starts = 0, sameTime = 0;
        bool closeThenStart = false, closed = false;
        for (std::size_t i = 0; i < p.inputs.size(); ++i) {
            const trace::Input& in = p.inputs[i];
            ASSERT_NE(in.action, Action::Call);
            if (in.action == Action::Select) {
                ASSERT_GE(in.item, -1);
                ASSERT_LE(in.item, 4);
                if (in.item == -1) seen.insert("select=-1");
            }
            if (i > 0) {
                ASSERT_GE(in.t, p.inputs[i - 1].t);
                // The input before may be of any kind, so a click at the same time as the
                // selection before it counts too.
                if (in.action == Action::Start && in.t == p.inputs[i - 1].t) ++sameTime;
            }
            if (in.action == Action::Start) {
                ++starts;
                // closed stands here for a close earlier in the list, even one at the same time as
                // this click.
                if (closed) closeThenStart = true;
            }
            if (in.action == Action::Close) closed = true;
        }
        if (starts >= 30) seen.insert("deep burst");
        if (sameTime >= 2) seen.insert("clicks at one time");
        if (closeThenStart) seen.insert("start after close");
        if (closed) seen.insert("close");
        if (!closed) seen.insert("no close");
        // True from 4294667296 up. The 300000 is taken from the limit because adding it to
        // tickStart could itself wrap in 32 bits.
        if (p.tickStart > 4294967295u - 300000u) seen.insert("counter about to wrap");
    }
    EXPECT_EQ(seen, (std::set<std::string>{"select=-1", "deep burst", "clicks at one time", "start after close",
                                           "close", "no close", "counter about to wrap"}));
}

// ---------------------------------------------------------------------------
// The checker: silent on a real timeline, and each broken rule is caught.

struct Verfaelschung {
    const char* name;
    std::function<void(std::vector<Event>&)> change;
    const char* expected;  // part of the problem reported
    bool singleRuns = false;  // with the oracles of single runs (which would see most changes first)
};

// Gives the first event of the type, or the last one if last is set, and ev.end() if there is
// none. The changes below use the result unchecked, so the real timeline must contain each type
// they ask for.
std::vector<Event>::iterator FindFrom(std::vector<Event>& ev, Event::Type type, bool last = false) {
    if (last) {
        for (auto it = ev.end(); it != ev.begin();)
            if ((--it)->type == type) return it;
        return ev.end();
    }
    return std::find_if(ev.begin(), ev.end(), [type](const Event& e) { return e.type == type; });
}

TEST(MonkeyChecker, CatchesEveryBrokenRule) {
    Plan plan;
    // The second click falls inside the first run and the close comes while that run is still
    // going, so the timeline has a nested run and a delayed exit for the changes below to spoil.
    plan.inputs = {In(0, Action::Select, 3), In(0, Action::Start), In(5000, Action::Start),
                   In(9000, Action::Close)};
    trace::Options o;
    o.inputs = plan.inputs;
    const std::vector<Event> real = trace::Simulate(o);
    {
        // The untouched timeline must pass first; otherwise a problem found below might come from
        // the timeline and not from the change.
        monkey::Checker c(plan);
        for (const auto& e : real) c.Event(e);
        c.Finish();
        ASSERT_TRUE(c.Ok()) << c.Problem();
        EXPECT_EQ(c.Counts().deepest, 2);
        EXPECT_EQ(c.Counts().runs, 2u);
    }
    // The checker keeps only the first problem, so a change must not trip another rule before the
    // one it is meant for. That is why events put in below get a time that fits their place.
    const std::vector<Verfaelschung> table = {
        {"a run that never ends", [](auto& ev) { ev.erase(FindFrom(ev, Event::RunEnd, true)); },
         "ended with 1 runs in progress"},
        {"a swap outside the row", [](auto& ev) { FindFrom(ev, Event::Swap)->b = 10; }, "a swap of the slots"},
        {"a swap the table did not make",
         [](auto& ev) {
             // Slots 0 and 9 both exist, unlike slot 10 in the entry before, so this swap has to
             // be noticed by the row the timeline tells no longer agreeing with the table.
             auto s = FindFrom(ev, Event::Swap);
             s->a = 0;
             s->b = 9;
         },
         "timeline says"},
        {"no exit after a close", [](auto& ev) { ev.erase(FindFrom(ev, Event::Exit)); }, "did not end"},
        {"going on after the outermost run, closed",
         [](auto& ev) {
             auto x = FindFrom(ev, Event::Exit);
             Event w = *FindFrom(ev, Event::Wait);
             // The copied wait carries its own earlier time; left as it was, the checker would
             // report time going back instead.
             w.t = x->t;
             ev.insert(x, w);
         },
         "the program goes on after a close"},
        {"an exit without a close", [](auto& ev) { ev.erase(FindFrom(ev, Event::Input, true)); },
         "ended without a close"},
        {"time goes back", [](auto& ev) { ev[ev.size() / 2].t = 0; }, "time goes back"},
        {"a write after the exit",
         [](auto& ev) {
             Event set = *FindFrom(ev, Event::Set);
             set.t = ev.back().t;
             // The last event holds the final state, so this puts the write behind the exit and
             // still ahead of that state.
             ev.insert(ev.end() - 1, set);
         },
         "after the program ended"},
        {"a wait of another length", [](auto& ev) { FindFrom(ev, Event::Wait)->ms = 700; }, "a wait of 700 ms"},
        {"a click that began nothing",
         [](auto& ev) {
             auto b = FindFrom(ev, Event::RunBegin);
             // The search starts behind the first RunBegin, so the one removed belongs to the
             // click at 5000, which is then left without a run.
             ev.erase(std::find_if(b + 1, ev.end(), [](const Event& e) { return e.type == Event::RunBegin; }));
         },
         "neither began a run"},
        {"a run of another item", [](auto& ev) { FindFrom(ev, Event::RunBegin)->item = 4; }, "run of item 4"},
        {"a card in two slots",
         [](auto& ev) {
             auto& k = ev.back().final.karten;
             k[1] = k[0];
         },
         "no permutation"},
        {"a caption the timeline never wrote", [](auto& ev) { ev.back().final.caption[3] = "99"; }, "captions"},
        {"a final state missing", [](auto& ev) { ev.pop_back(); }, "no final state"},
        {"a nested run with a write twice",
         [](auto& ev) {
             auto b = std::find_if(FindFrom(ev, Event::RunBegin) + 1, ev.end(),
                                   [](const Event& e) { return e.type == Event::RunBegin; });
             auto set = std::find_if(b, ev.end(), [](const Event& e) { return e.type == Event::Set; });
             // The same write twice leaves the row as it was; the extra line is what no longer
             // matches the record. It goes into the nested run because only runs that nested
             // nothing are held to the record.
             ev.insert(set, *set);
         },
         "differs from the one recorded for it", true},
        {"a nested run that ends unsorted",
         [](auto& ev) {
             // Runs end innermost first, so the first RunEnd is the nested run's. Exchanging the
             // two outer slots just before it spoils the finished order.
             auto end = std::find_if(ev.begin(), ev.end(), [](const Event& e) { return e.type == Event::RunEnd; });
             Event swap(Event::Swap);
             swap.t = end->t;
             swap.a = 0;
             swap.b = 9;
             ev.insert(end, swap);
         },
         "ends unsorted", true},
    };
    ASSERT_TRUE(monkey::LoadSingleRuns(MONKEY_EINZELLAEUFE));
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        std::vector<Event> ev = real;
        row.change(ev);
        monkey::CompareSingleRuns(row.singleRuns);
        monkey::Checker c(plan);
        for (const auto& e : ev) c.Event(e);
        c.Finish();
        // The switch is not part of the checker object, so it would otherwise stay as this entry
        // set it for the tests that follow.
        monkey::CompareSingleRuns(true);
        EXPECT_FALSE(c.Ok());
        EXPECT_NE(c.Problem().find(row.expected), std::string::npos) << c.Problem();
    }
}

// ---------------------------------------------------------------------------
// Schedules of the kinds the monkey makes, with the nesting each must reach.

struct Zeitplan {
    const char* name;
    std::uint32_t tickStart;
    std::vector<trace::Input> inputs;
    // runs counts every run begun, nested only those begun inside another: thirty clicks inside
    // one run make 31 and 30.
    std::uint64_t runs, nested;
    // Tells nesting from sequence: three runs, two of them nested, reach 2 when the nested ones
    // follow each other and 3 when one begins inside the other.
    int deepest;
};

std::vector<trace::Input> Burst(std::uint64_t t, int n, std::uint64_t step) {
    std::vector<trace::Input> out;
    // Burst(400, 30, 3) clicks at 400, 403 and so on up to 487; a step of 0 puts all the clicks at
    // one time.
    for (int i = 0; i < n; ++i) out.push_back(In(t + std::uint64_t(i) * step, Action::Start));
    return out;
}

std::vector<trace::Input> Concat(std::vector<std::vector<trace::Input>> parts) {
    std::vector<trace::Input> out;
    // The parts are joined as given, without sorting. A Plan needs its inputs in order of t, so
    // the caller must pass them that way.
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(MonkeySchedules, HoldEveryRule) {
    // A close does not cut short the runs in progress: in the fourth entry the click at 50000,
    // long after the close at 3002, still begins a nested run. While idle a close ends the program
    // at once, so the last entry expects no run.
    const std::vector<Zeitplan> table = {
        // Each click comes inside the wait of the run the one before it began.
        {"thirty clicks inside one wait", 0,
         Concat({{In(0, Action::Select, 3), In(0, Action::Start)}, Burst(400, 30, 3)}), 31, 30, 31},
        {"two nested Quick Sort runs, one after the other, inside one", 0,
         {In(0, Action::Select, 4), In(0, Action::Start), In(5000, Action::Start), In(80000, Action::Start)}, 3, 2,
         2},
        {"a nested run inside a nested run, another procedure", 0,
         {In(0, Action::Select, 4), In(0, Action::Start), In(10000, Action::Start), In(20000, Action::Select, 0),
          In(30000, Action::Start)},
         3, 2, 3},
        {"a close in the middle of nesting, then a click", 0,
         {In(0, Action::Select, 1), In(0, Action::Start), In(3000, Action::Start), In(3001, Action::Start),
          In(3002, Action::Close), In(50000, Action::Start)},
         4, 3, 4},
        {"three close requests, one of them inside a nested run", 0,
         {In(0, Action::Select, 3), In(0, Action::Start), In(3000, Action::Close), In(4000, Action::Close),
          In(5000, Action::Start), In(6000, Action::Close)},
         2, 1, 2},
        {"no item selected: twenty runs that only reset", 0,
         Concat({{In(0, Action::Select, -1)}, Burst(0, 20, 0), {In(100, Action::Close)}}), 20, 0, 1},
        {"the tick counter wraps during the run", 4294967295u - 1000u,
         {In(0, Action::Select, 2), In(0, Action::Start), In(10, Action::Close)}, 1, 0, 1},
        {"a close while idle ends before a click at the same time", 0,
         {In(0, Action::Close), In(0, Action::Start)}, 0, 0, 0},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        Plan p;
        p.tickStart = row.tickStart;
        p.inputs = row.inputs;
        const monkey::Verdict v = monkey::Check(p);
        EXPECT_TRUE(v.ok) << v.problem << "\n" << monkey::CommandLine(p);
        // The counts are compared as well as the verdict, since a schedule that broke no rule
        // might still have missed the nesting it is here for.
        EXPECT_EQ(v.figures.runs, row.runs);
        EXPECT_EQ(v.figures.nested, row.nested);
        EXPECT_EQ(v.figures.deepest, row.deepest);
    }
}

// Ten thousand clicks at one moment inside one run, each delivered as a mouse
// press and release through the toolkit's event dispatch: the runs nest up to
// the cap, every further click is refused, and after the close the program
// ends once all 64 runs have played out.
TEST(DeepNesting, TenThousandClicksInsideOneRun) {
    Plan p;
    p.inputs = Concat({{In(0, Action::Select, 3), In(0, Action::Start)}, Burst(700, 10000, 0),
                       {In(800, Action::Close)}});
    const monkey::Verdict v = monkey::Check(p);
    EXPECT_TRUE(v.ok) << v.problem;
    // The selection, the first click, the 10000 clicks of the burst and the close make 10003.
    EXPECT_EQ(v.figures.inputs, 10003u);
    EXPECT_EQ(v.figures.runs, std::uint64_t(MaxLaeufe));
    // There are 10001 clicks in all; with the cap at 64 the first 64 begin runs and 9937 are
    // refused.
    EXPECT_EQ(v.figures.refused, 10001u - MaxLaeufe);
    EXPECT_EQ(v.figures.deepest, MaxLaeufe);
    // Read after the simulation is over, when no run may still be counted as in progress.
    EXPECT_EQ(Laeufe, 0);
    // The innermost run, begun at 700, plays its whole Einfügen Sort (43.5 s
    // of waits on the row that "Start" sets) although the close came at 800.
    EXPECT_GE(v.figures.virtualMs, 700u + 43500u);
}

}  // namespace
