// The clock behind GetTickCount and the message handling behind
// Application.ProcessMessages and Application.Run.
//
// Two drivers: the real one (monotonic clock, Qt's event dispatcher) and a
// simulated one, in which virtual time moves by one millisecond per pass of
// ProcessMessages and scheduled inputs stand in for the user.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace vcl {

// Milliseconds since the clock's start, as an unsigned 32-bit count that
// wraps to 0 after 2^32 - 1.
std::uint32_t GetTickCount();

class TClockDriver {
public:
    virtual ~TClockDriver() = default;
    virtual std::uint32_t TickCount() = 0;
    // One pass: handle every pending message, then return.
    virtual void ProcessMessages() = 0;
    // Handle messages until Terminated() holds (or, simulated, nothing is left to do).
    virtual void RunLoop() = 0;
};

// Makes Driver the clock of the application (not owned). nullptr restores the real clock.
void SetClockDriver(TClockDriver* Driver);
TClockDriver& ClockDriver();

// Real time. A pass that finds nothing pending blocks for new events for
// about one millisecond, so a wait costs almost no processor time.
class TRealClock : public TClockDriver {
public:
    TRealClock();
    std::uint32_t TickCount() override;
    void ProcessMessages() override;
    void RunLoop() override;
};

// Virtual time. `now` starts at 0 and GetTickCount gives (tickStart + now) mod 2^32.
// One pass of ProcessMessages: deliver every scheduled input due at or before
// now, in order (an input may run a whole nested run, advancing now); handle
// pending events; then now += 1. Idle, RunLoop jumps to the next input.
//
// Offscreen, only our own calls make events: posted events (repaints, the
// quit request) are handled in every pass; a whole iteration of Qt's
// dispatcher, which also takes the window system's events, timers and
// sockets, runs in the first pass, after every delivered input, after an
// iteration that found something, and otherwise every kFullPassEvery passes.
// So a pass with nothing pending costs a few hundred nanoseconds.
class TSimulatedClock : public TClockDriver {
public:
    using TAction = std::function<void()>;
    explicit TSimulatedClock(std::uint32_t TickStart = 0) : tickStart_(TickStart) {}

    // Inputs are delivered in order of T; equal T in the order scheduled.
    void Schedule(std::uint64_t T, TAction Action);
    std::uint64_t Now() const { return now_; }
    std::size_t Pending() const { return inputs_.size() - next_; }

    std::uint32_t TickCount() override { return static_cast<std::uint32_t>(tickStart_ + now_); }
    void ProcessMessages() override;
    void RunLoop() override;

private:
    struct Input {
        std::uint64_t t;
        TAction action;
    };
    static constexpr int kFullPassEvery = 4;
    // Returns whether an input was delivered.
    bool DeliverDue();
    // Handles what is pending; Full: with a whole iteration of the dispatcher.
    void HandlePendingEvents(bool Full);
    std::uint32_t tickStart_;
    bool fullOwed_ = true;
    int sinceFull_ = 0;
    std::uint64_t now_ = 0;
    std::vector<Input> inputs_;
    std::size_t next_ = 0;
};

}  // namespace vcl
