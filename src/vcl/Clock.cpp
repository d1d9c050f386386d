/*
 * Supplies the tick counter and the message passes, on real or on simulated time. Waits in
 * progress form a chain through gInnermost; each pass asks TicksLeft how far the innermost one
 * still has to go, then either sleeps in the back end or moves virtual time on. The driver is
 * looked up at each call.
 */
#include "vcl/Clock.h"

#include <algorithm>
#include <cmath>

#include "vcl/Backend.h"
#include "vcl/Forms.h"

namespace vcl {

namespace {
TClockDriver* gDriver = nullptr;
TWaitDeadline* gInnermost = nullptr;

TRealClock& RealClock() {
    static TRealClock clock;
    return clock;
}
}  // namespace

// Links this wait in front of the one in progress. The destructor puts that one back, so waits
// must end in reverse order of their start.
TWaitDeadline::TWaitDeadline(std::uint32_t Start, std::int32_t Ms) : start_(Start), ms_(Ms), outer_(gInnermost) {
    gInnermost = this;
}

TWaitDeadline::~TWaitDeadline() { gInnermost = outer_; }

std::int64_t TicksLeft(std::uint32_t Now) {
    if (gInnermost == nullptr) return 0;
    const std::uint32_t elapsed = Now - gInnermost->start_;  // modulo 2^32, as the wait counts
    // The extra 1 makes the wait end strictly after Ms: with Ms = 100, 100 elapsed ticks leave 1
    // and 101 leave 0.
    const std::int64_t left = std::int64_t{gInnermost->ms_} + 1 - std::int64_t{elapsed};
    return left > 0 ? left : 0;
}

std::uint32_t GetTickCount() { return ClockDriver().TickCount(); }

void SetClockDriver(TClockDriver* Driver) { gDriver = Driver; }

TClockDriver& ClockDriver() { return gDriver != nullptr ? *gDriver : RealClock(); }

TRealClock::TRealClock(double Tempo, std::uint32_t Start)
    : tempo_(Tempo), origin_(backend::MonotonicNs()), offset_(std::int64_t{Start} * 1000000) {}

std::int64_t TRealClock::Ns() const {
    const std::int64_t real = backend::MonotonicNs() - origin_;
    // At tempo 1 the count stays in integers, so no precision is lost to double.
    return offset_ + (tempo_ == 1 ? real : std::llround(double(real) * tempo_));
}

std::uint32_t TRealClock::TickCount() { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(Ns() / 1000000)); }

// The counter steps at every whole millisecond of its time.
std::int64_t TRealClock::NsUntil(std::int64_t Ticks) const {
    const std::int64_t now = Ns();
    // Counts from the last whole millisecond: at 2,300,000 ns, 2 ticks end at 4,000,000, so
    // 1,700,000 ns remain; at tempo 2 that is 850,000 real ns.
    const std::int64_t ns = (now / 1000000 + Ticks) * 1000000 - now;
    return tempo_ == 1 ? ns : std::llround(std::ceil(double(ns) / tempo_));
}

void TRealClock::ProcessMessages() {
    const std::int64_t left = TicksLeft(TickCount());
    backend::HandlePending(left > 0 ? std::max<std::int64_t>(NsUntil(left), 0) : 0);
}

void TRealClock::RunLoop() {
    if (Application.Terminated()) return;
    backend::RunLoop();
}

void TSimulatedClock::Schedule(std::uint64_t T, TAction Action) {
    // Searching from next_ keeps an input scheduled for a past time among the undelivered ones.
    auto pos = std::upper_bound(inputs_.begin() + static_cast<std::ptrdiff_t>(next_), inputs_.end(), T,
                                [](std::uint64_t t, const Input& in) { return t < in.t; });
    inputs_.insert(pos, Input{T, std::move(Action)});
}

void TSimulatedClock::DeliverDue() {
    // An input may run a nested run that itself delivers later inputs; the
    // index moves on before the action, so each input is delivered once.
    while (next_ < inputs_.size() && inputs_[next_].t <= now_) {
        // Moved out first, because the action may schedule inputs and so reallocate the vector.
        TAction action = std::move(inputs_[next_].action);
        ++next_;
        action();
    }
}

void TSimulatedClock::ProcessMessages() {
    DeliverDue();
    backend::HandlePending(0);
    // Nothing can happen before the wait is over or the next input is due.
    std::uint64_t next = now_ + static_cast<std::uint64_t>(std::max<std::int64_t>(TicksLeft(TickCount()), 1));
    if (next_ < inputs_.size()) next = std::min(next, std::max(inputs_[next_].t, now_ + 1));
    now_ = next;
}

void TSimulatedClock::RunLoop() {
    for (;;) {
        if (Application.Terminated()) return;
        if (next_ >= inputs_.size()) return;
        // An input already overdue must not turn the time back.
        now_ = std::max(now_, inputs_[next_].t);
        TAction action = std::move(inputs_[next_].action);
        ++next_;
        action();
        backend::HandlePending(0);
    }
}

}  // namespace vcl
