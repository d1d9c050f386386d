#include "vcl/Clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <memory>

#include "vcl/Forms.h"

namespace vcl {

namespace {
TClockDriver* gDriver = nullptr;

TRealClock& RealClock() {
    static TRealClock clock;
    return clock;
}

// Wakes a blocked dispatcher after about a millisecond.
QTimer& WakeTimer() {
    static QTimer* timer = [] {
        auto* t = new QTimer(QCoreApplication::instance());
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
        t->setInterval(1);
        return t;
    }();
    return *timer;
}
}  // namespace

std::uint32_t GetTickCount() { return ClockDriver().TickCount(); }

void SetClockDriver(TClockDriver* Driver) { gDriver = Driver; }

TClockDriver& ClockDriver() { return gDriver != nullptr ? *gDriver : RealClock(); }

TRealClock::TRealClock() = default;

std::uint32_t TRealClock::TickCount() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

void TRealClock::ProcessMessages() {
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    if (d == nullptr) return;
    if (d->processEvents(QEventLoop::AllEvents)) return;
    // Nothing was pending: sleep until the next event, at most about 1 ms.
    QTimer& wake = WakeTimer();
    wake.start();
    d->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    wake.stop();
}

void TRealClock::RunLoop() {
    if (Application.Terminated()) return;
    QEventLoop loop;
    loop.exec();
}

void TSimulatedClock::Schedule(std::uint64_t T, TAction Action) {
    auto pos = std::upper_bound(inputs_.begin() + static_cast<std::ptrdiff_t>(next_), inputs_.end(), T,
                                [](std::uint64_t t, const Input& in) { return t < in.t; });
    inputs_.insert(pos, Input{T, std::move(Action)});
}

void TSimulatedClock::DeliverDue() {
    // An input may run a nested run that itself delivers later inputs; the
    // index moves on before the action, so each input is delivered once.
    while (next_ < inputs_.size() && inputs_[next_].t <= now_) {
        TAction action = std::move(inputs_[next_].action);
        ++next_;
        action();
    }
}

void TSimulatedClock::HandlePendingEvents() {
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->processEvents(QEventLoop::AllEvents);
    Application.TakeQuitRequest();
}

void TSimulatedClock::ProcessMessages() {
    DeliverDue();
    HandlePendingEvents();
    ++now_;
}

void TSimulatedClock::RunLoop() {
    for (;;) {
        if (Application.Terminated()) return;
        if (next_ >= inputs_.size()) return;
        now_ = std::max(now_, inputs_[next_].t);
        TAction action = std::move(inputs_[next_].action);
        ++next_;
        action();
        HandlePendingEvents();
    }
}

}  // namespace vcl
