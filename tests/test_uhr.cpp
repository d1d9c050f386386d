// The two clock drivers beneath Warte: the real one keeps the wait's
// guarantees on the monotonic counter; the simulated one handles what is
// posted inside a wait in the very pass that follows.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <vector>

#include "TestHilfe.h"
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
