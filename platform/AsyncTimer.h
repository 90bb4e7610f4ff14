#pragma once

#include "clocktime/Clock.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace orvalde {

// What the timer's worker measures with: a monotonic reading and a wait it can be woken from.
class TimerClock {
public:
    virtual ~TimerClock() = default;
    virtual double Seconds() const = 0;
    // Waits on cv, with lock held around the checks, until wake() holds or Seconds() reaches deadline.
    virtual void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, double deadline,
                           const std::function<bool()>& wake) = 0;
};

// Measures with the program's monotonic counter and waits on the condition variable in real time.
class MonotonicTimerClock final : public TimerClock {
public:
    explicit MonotonicTimerClock(const Clock& clock) : clock_(clock) {}
    double Seconds() const override { return clock_.MonotonicSeconds(); }
    void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, double deadline,
                   const std::function<bool()>& wake) override;

private:
    const Clock& clock_;
};

// Hands a function to the main thread, to be run there between other messages.
using PostToMainThread = std::function<void(std::function<void()>)>;

// The one-second timer: a worker thread measures the interval and hands each tick to the main
// thread, waiting until the handler has run there, so at most one tick is ever pending.
class AsyncTimer {
public:
    // The timer owns a monotonic clock over the given one.
    AsyncTimer(const Clock& clock, PostToMainThread post);
    // The clock must outlive the timer.
    AsyncTimer(TimerClock& clock, PostToMainThread post);
    // Stops the worker; a tick still pending runs nothing, and nothing waits for the main thread.
    ~AsyncTimer();
    AsyncTimer(const AsyncTimer&) = delete;
    AsyncTimer& operator=(const AsyncTimer&) = delete;

    // Runs on the main thread at every tick.
    void SetOnTimer(std::function<void()> handler);

    // Milliseconds between ticks; a change applies from the next tick on.
    int Interval() const;
    void SetInterval(int milliseconds);

    // Enabling starts the interval afresh; a tick reaching the main thread after disabling runs nothing.
    bool Enabled() const;
    void SetEnabled(bool enabled);

private:
    struct State;
    static void RunTick(State& state);
    void WorkerLoop();

    std::unique_ptr<TimerClock> ownedClock_;
    TimerClock& clock_;
    PostToMainThread post_;
    std::shared_ptr<State> state_;
    std::thread worker_;
};

}  // namespace orvalde
