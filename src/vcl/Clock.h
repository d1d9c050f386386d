// The clock behind GetTickCount and the message handling behind
// Application.ProcessMessages and Application.Run.
//
// A paced wait tells the clock until when it waits (TWaitDeadline); the
// innermost wait in progress counts, so a nested run's waits take over while
// it runs. Two drivers use it: the real one, whose pass sleeps until an event
// arrives or the wait's time is over, and a simulated one, whose virtual time
// jumps to the next moment at which something is due.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace vcl {

// Milliseconds since the clock's start, as an unsigned 32-bit count that
// wraps to 0 after 2^32 - 1.
std::uint32_t GetTickCount();

// A wait in progress that ends once strictly more than Ms milliseconds have
// passed on the tick counter since Start. Lives on the waiting routine's
// stack for the length of the wait; waits nest with the runs.
class TWaitDeadline {
public:
    TWaitDeadline(std::uint32_t Start, std::int32_t Ms);
    ~TWaitDeadline();
    TWaitDeadline(const TWaitDeadline&) = delete;
    TWaitDeadline& operator=(const TWaitDeadline&) = delete;

private:
    std::uint32_t start_;
    std::int32_t ms_;
    TWaitDeadline* outer_;
    friend std::int64_t TicksLeft(std::uint32_t Now);
};

// Ticks from Now until the innermost wait in progress is over (at least 1
// while it is not); 0 when it is over or no wait is in progress.
std::int64_t TicksLeft(std::uint32_t Now);

class TClockDriver {
public:
    virtual ~TClockDriver() = default;
    virtual std::uint32_t TickCount() = 0;
    // One pass: handle every pending message, then return.
    virtual void ProcessMessages() = 0;
    // Handle messages until Terminated() holds (or, simulated, nothing is left to do).
    virtual void RunLoop() = 0;
    // Whether the forms' pictures must reach a screen as they change. On
    // the simulated clock no one looks: a back end may leave the screen
    // alone and paint only when a picture is asked for.
    virtual bool KeepsScreen() const { return true; }
};

// Makes Driver the clock of the application (not owned). nullptr restores the real clock.
void SetClockDriver(TClockDriver* Driver);
TClockDriver& ClockDriver();

// Real time on the back end's monotonic clock. A pass handles what is
// pending; if the innermost wait is not over and nothing was pending, it
// sleeps until an event arrives or the counter reaches the wait's end.
class TRealClock : public TClockDriver {
public:
    // The counter gives the monotonic clock's whole milliseconds.
    TRealClock() = default;
    // The counter starts at Start and runs Tempo times as fast as real time
    // (the tests: a run in seconds, a wrap of the counter when they ask for
    // one); the passes sleep as they do at the normal pace.
    TRealClock(double Tempo, std::uint32_t Start);

    std::uint32_t TickCount() override;
    void ProcessMessages() override;
    void RunLoop() override;

private:
    std::int64_t Ns() const;  // the counter's time, in nanoseconds
    // Real nanoseconds from now until the counter has moved on by Ticks.
    std::int64_t NsUntil(std::int64_t Ticks) const;
    double tempo_ = 1;
    std::int64_t origin_ = 0;  // the monotonic clock's reading at Ns() == offset_
    std::int64_t offset_ = 0;
};

// Virtual time. `now` starts at 0 and GetTickCount gives (tickStart + now) mod 2^32.
// One pass of ProcessMessages: deliver every scheduled input due at or before
// now, in order (an input may run a whole nested run, advancing now); handle
// pending events; then move now on to the next moment at which something is
// due: the end of the innermost wait or the next input, at least 1 ms on.
// Idle, RunLoop jumps to the next input.
class TSimulatedClock : public TClockDriver {
public:
    using TAction = std::function<void()>;
    explicit TSimulatedClock(std::uint32_t TickStart = 0) : tickStart_(TickStart) {}

    // Inputs are delivered in order of T; equal T in the order scheduled.
    void Schedule(std::uint64_t T, TAction Action);
    std::uint64_t Now() const { return now_; }

    std::uint32_t TickCount() override { return static_cast<std::uint32_t>(tickStart_ + now_); }
    void ProcessMessages() override;
    void RunLoop() override;
    bool KeepsScreen() const override { return false; }

private:
    struct Input {
        std::uint64_t t;
        TAction action;
    };
    void DeliverDue();
    std::uint32_t tickStart_;
    std::uint64_t now_ = 0;
    std::vector<Input> inputs_;
    std::size_t next_ = 0;
};

}  // namespace vcl
