// The two clock drivers beneath Warte: the clock's contract (UhrVertrag.h)
// on both; the real one keeps the wait's guarantees on the monotonic counter
// in few passes; the simulated one handles what is posted inside a wait in
// the very pass that follows.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "TestHilfe.h"
#include "UhrVertrag.h"
#include "Unit_Hilfe.h"
#include "vcl/Clock.h"
#include "vcl/Forms.h"

namespace {

const QEvent::Type kProbe = static_cast<QEvent::Type>(QEvent::User + 401);

// Notes the counter reading at which each probe event was handled.
class Probe : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != kProbe) return QObject::event(e);
        handledAt.push_back(vcl::GetTickCount());
        return true;
    }
    std::vector<std::uint32_t> handledAt;
};

const QEvent::Type kEingabe = static_cast<QEvent::Type>(QEvent::User + 402);

// An input from another thread, as the window system's arrive.
class Eingabe : public QEvent {
public:
    explicit Eingabe(std::function<void()> f) : QEvent(kEingabe), run(std::move(f)) {}
    std::function<void()> run;
};

class Empfaenger : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != kEingabe) return QObject::event(e);
        static_cast<Eingabe*>(e)->run();
        return true;
    }
};

// The real clock over the Qt back end; inputs come from other threads.
class QtTreiber : public UhrTreiber {
public:
    const char* Name() const override { return "the real clock over Qt"; }
    void Beginne(std::uint32_t Start) override {
        uhr_ = std::make_unique<vcl::TRealClock>(1, Start);
        vcl::SetClockDriver(uhr_.get());
    }
    void Beende() override {
        for (std::thread& t : threads_) t.join();
        threads_.clear();
        QCoreApplication::removePostedEvents(&empfaenger_, kEingabe);  // never handled: the case says so
        vcl::SetClockDriver(nullptr);
    }
    void SchickeEin(std::int32_t Ms, std::function<void()> Eingabe_) override {
        threads_.emplace_back([this, Ms, f = std::move(Eingabe_)] {
            std::this_thread::sleep_for(std::chrono::milliseconds(Ms));
            QCoreApplication::postEvent(&empfaenger_, new Eingabe(f));
        });
    }
    // A loaded machine (two sanitizers, other tests beside) may be late by
    // tens of milliseconds; a pass that sleeps past an input or a deadline
    // is late by hundreds.
    std::int32_t Spiel() const override { return 50; }

private:
    std::unique_ptr<vcl::TRealClock> uhr_;
    Empfaenger empfaenger_;
    std::vector<std::thread> threads_;
};

// The simulated clock; inputs are scheduled.
class SimulierterTreiber : public UhrTreiber {
public:
    const char* Name() const override { return "the simulated clock"; }
    void Beginne(std::uint32_t Start) override {
        uhr_ = std::make_unique<vcl::TSimulatedClock>(Start);
        vcl::SetClockDriver(uhr_.get());
    }
    void Beende() override { vcl::SetClockDriver(nullptr); }
    void SchickeEin(std::int32_t Ms, std::function<void()> Eingabe_) override {
        uhr_->Schedule(uhr_->Now() + static_cast<std::uint64_t>(Ms), std::move(Eingabe_));
    }
    std::int32_t Spiel() const override { return 0; }

private:
    std::unique_ptr<vcl::TSimulatedClock> uhr_;
};

class Uhrvertrag : public ::testing::TestWithParam<std::tuple<int, std::size_t>> {
protected:
    static void SetUpTestSuite() {
        trace::UseOffscreenPlatform();
        vcl::Application.Initialize();
    }
    void TearDown() override { vcl::Application.Reset(); }
};

TEST_P(Uhrvertrag, Gilt) {
    QtTreiber qt;
    SimulierterTreiber simuliert;
    UhrTreiber* treiber[] = {&qt, &simuliert};
    const UhrFall& fall = UhrFaelle().at(std::get<1>(GetParam()));
    for (const std::string& fehler : Pruefe(*treiber[std::get<0>(GetParam())], fall)) ADD_FAILURE() << fehler;
}

INSTANTIATE_TEST_SUITE_P(Treiber, Uhrvertrag,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Range<std::size_t>(0, UhrFaelle().size())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == 0 ? "EchteUhr" : "SimulierteUhr") + "_Fall" +
                                    std::to_string(std::get<1>(info.param));
                         });

class EchteUhr : public ::testing::TestWithParam<std::int32_t> {
protected:
    static void SetUpTestSuite() {
        trace::UseOffscreenPlatform();
        vcl::Application.Initialize();
    }
    void TearDown() override { vcl::Application.Reset(); }
};

TEST_P(EchteUhr, WarteHandlesWhatIsPendingAndEndsOnlyPastItsTime) {
    const std::int32_t ms = GetParam();
    Probe probe;
    QCoreApplication::postEvent(&probe, new QEvent(kProbe));
    const std::uint32_t start = vcl::GetTickCount();
    Warte(ms);
    const std::uint32_t elapsed = vcl::GetTickCount() - start;
    EXPECT_GT(static_cast<std::int64_t>(elapsed), ms);
    ASSERT_EQ(probe.handledAt.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Warte, EchteUhr, ::testing::Values(-5, 0, 1, 2, 15));

TEST_F(EchteUhr, AQuitRequestIsHandledButDoesNotEndTheWaitEarly) {
    vcl::Application.Terminate();
    const std::uint32_t start = vcl::GetTickCount();
    Warte(10);
    EXPECT_GT(vcl::GetTickCount() - start, 10u);
    EXPECT_TRUE(vcl::Application.Terminated());
}

// Counts the passes of the clock beneath it.
template <class Uhr>
class Zaehlend : public Uhr {
public:
    using Uhr::Uhr;
    void ProcessMessages() override {
        ++passes;
        Uhr::ProcessMessages();
    }
    int passes = 0;
};

// A pass sleeps until the wait is over or an event comes, so a wait of
// 200 ms takes a few passes, not one a millisecond; nested waits take over
// while they run, and the outer wait still lasts its time.
TEST_F(EchteUhr, AWaitSleepsUntilItsEnd) {
    Zaehlend<vcl::TRealClock> uhr;
    vcl::SetClockDriver(&uhr);
    const std::uint32_t start = vcl::GetTickCount();
    Warte(200);
    const int single = uhr.passes;
    Probe probe;
    struct Verschachtelt : QObject {
        bool event(QEvent*) override {
            Warte(30);
            return true;
        }
    } nested;
    QCoreApplication::postEvent(&nested, new QEvent(kProbe));
    const std::uint32_t outer = vcl::GetTickCount();
    Warte(60);
    const std::uint32_t end = vcl::GetTickCount();
    vcl::SetClockDriver(nullptr);
    EXPECT_GT(outer - start, 200u);
    EXPECT_GT(end - outer, 60u);
    EXPECT_LE(single, 10) << "passes in a wait of 200 ms";
    EXPECT_LE(uhr.passes - single, 20) << "passes in a wait of 60 ms with one of 30 ms inside";
}

// On the simulated clock a wait is one pass, whatever its length, unless an
// input falls inside it.
TEST(SimulierteUhr, AWaitJumpsToItsEndOrToTheNextInput) {
    std::vector<int> passes;
    std::vector<std::uint64_t> ends;
    Zaehlend<vcl::TSimulatedClock> uhr;
    vcl::SetClockDriver(&uhr);
    for (std::int32_t ms : {500, 0, -5}) {
        uhr.passes = 0;
        Warte(ms);
        passes.push_back(uhr.passes);
        ends.push_back(uhr.Now());
    }
    uhr.Schedule(700, [] {});
    uhr.passes = 0;
    Warte(500);
    passes.push_back(uhr.passes);
    ends.push_back(uhr.Now());
    vcl::SetClockDriver(nullptr);
    EXPECT_EQ(passes, (std::vector<int>{1, 1, 1, 2}));
    EXPECT_EQ(ends, (std::vector<std::uint64_t>{501, 502, 503, 1004}));
}

// Inside a wait on the simulated clock, an event posted after idle stretches
// of different lengths is handled in the next pass, at the reading it was
// posted at.
TEST(SimulierteUhr, EveryPassHandlesWhatWasPostedBeforeIt) {
    Probe probe;
    std::vector<std::uint32_t> postedAt;
    Simulate({CallAt(10, [&] {
        for (int idle = 0; idle < 10; ++idle) {
            Warte(idle);
            postedAt.push_back(vcl::GetTickCount());
            QCoreApplication::postEvent(&probe, new QEvent(kProbe));
            Warte(0);
        }
    })});
    ASSERT_EQ(postedAt.size(), 10u);
    EXPECT_EQ(probe.handledAt, postedAt);
}

}  // namespace
