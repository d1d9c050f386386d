#include "vcl/Clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QSocketNotifier>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>

#include "vcl/Forms.h"

namespace vcl {

namespace {
TClockDriver* gDriver = nullptr;

TRealClock& RealClock() {
    static TRealClock clock;
    return clock;
}

std::int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Wakes a blocked dispatcher at the next step of the millisecond counter: a
// timer on the kernel's monotonic clock, set to the exact nanosecond, whose
// descriptor the dispatcher watches beside the window system's. So a pass
// that blocks returns just after the counter has moved on, and a wait ends
// within a few microseconds of its last step.
class TickWaker {
public:
    TickWaker() : fd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
        if (fd_ < 0) return;
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier_, &QSocketNotifier::activated, [fd = fd_] {
            std::uint64_t expirations;
            if (read(fd, &expirations, sizeof expirations) < 0) return;  // nothing to take: already taken
        });
    }
    ~TickWaker() {
        delete notifier_.data();
        if (fd_ >= 0) close(fd_);
    }
    TickWaker(const TickWaker&) = delete;
    TickWaker& operator=(const TickWaker&) = delete;

    // Qt's application may have been ended and made anew since.
    bool Usable() const { return !notifier_.isNull(); }

    // Sets the timer to the next step of the counter.
    bool Arm() {
        const std::int64_t next = (MonotonicNs() / 1000000 + 1) * 1000000;
        itimerspec when{};
        when.it_value.tv_sec = time_t(next / 1000000000);
        when.it_value.tv_nsec = long(next % 1000000000);
        return timerfd_settime(fd_, TFD_TIMER_ABSTIME, &when, nullptr) == 0;
    }

private:
    int fd_;
    QPointer<QSocketNotifier> notifier_;
};

TickWaker* Waker() {
    static std::unique_ptr<TickWaker> waker;
    if (QCoreApplication::instance() == nullptr) return nullptr;
    if (!waker || !waker->Usable()) waker = std::make_unique<TickWaker>();
    return waker->Usable() ? waker.get() : nullptr;
}
}  // namespace

std::uint32_t GetTickCount() { return ClockDriver().TickCount(); }

void SetClockDriver(TClockDriver* Driver) { gDriver = Driver; }

TClockDriver& ClockDriver() { return gDriver != nullptr ? *gDriver : RealClock(); }

TRealClock::TRealClock() = default;

std::uint32_t TRealClock::TickCount() {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(MonotonicNs() / 1000000));
}

// One iteration of the dispatcher handles what is pending and returns; with
// nothing pending it blocks until an event comes or the counter steps on.
void TRealClock::ProcessMessages() {
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    if (d == nullptr) return;
    TickWaker* waker = Waker();
    if (waker == nullptr || !waker->Arm()) {
        d->processEvents(QEventLoop::AllEvents);
        return;
    }
    d->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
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

bool TSimulatedClock::DeliverDue() {
    // An input may run a nested run that itself delivers later inputs; the
    // index moves on before the action, so each input is delivered once.
    bool delivered = false;
    while (next_ < inputs_.size() && inputs_[next_].t <= now_) {
        TAction action = std::move(inputs_[next_].action);
        ++next_;
        delivered = true;
        action();
    }
    return delivered;
}

void TSimulatedClock::HandlePendingEvents(bool Full) {
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    if (Full && d != nullptr) {
        sinceFull_ = 0;
        fullOwed_ = d->processEvents(QEventLoop::AllEvents);
    } else if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::sendPostedEvents();
    }
    Application.TakeQuitRequest();
}

void TSimulatedClock::ProcessMessages() {
    const bool delivered = DeliverDue();
    HandlePendingEvents(delivered || fullOwed_ || ++sinceFull_ >= kFullPassEvery);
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
        HandlePendingEvents(true);
    }
}

}  // namespace vcl
