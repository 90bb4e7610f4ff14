#include "platform/AsyncTimer.h"

#include <chrono>
#include <utility>

namespace orvalde {

void MonotonicTimerClock::WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                                    double deadline, const std::function<bool()>& wake) {
    while (!wake()) {
        const double secondsLeft = deadline - Seconds();
        if (secondsLeft <= 0) return;
        cv.wait_for(lock, std::chrono::duration<double>(secondsLeft));
    }
}

// Shared with every posted tick, so a tick the main thread runs after the timer died finds it still there.
struct AsyncTimer::State {
    std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> onTimer;  // touched on the main thread only
    int intervalMs = 1000;
    bool enabled = false;
    bool stopping = false;
    bool handled = true;
    uint64_t enabling = 0;  // counts enablings, so re-enabling restarts a running wait
    double due = 0;
};

AsyncTimer::AsyncTimer(const Clock& clock, PostToMainThread post)
    : ownedClock_(std::make_unique<MonotonicTimerClock>(clock)),
      clock_(*ownedClock_),
      post_(std::move(post)),
      state_(std::make_shared<State>()),
      worker_([this] { WorkerLoop(); }) {}

AsyncTimer::AsyncTimer(TimerClock& clock, PostToMainThread post)
    : clock_(clock), post_(std::move(post)), state_(std::make_shared<State>()), worker_([this] { WorkerLoop(); }) {}

AsyncTimer::~AsyncTimer() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->changed.notify_all();
    worker_.join();
}

void AsyncTimer::SetOnTimer(std::function<void()> handler) { state_->onTimer = std::move(handler); }

int AsyncTimer::Interval() const {
    std::lock_guard lock(state_->mutex);
    return state_->intervalMs;
}

void AsyncTimer::SetInterval(int milliseconds) {
    std::lock_guard lock(state_->mutex);
    state_->intervalMs = milliseconds;
}

bool AsyncTimer::Enabled() const {
    std::lock_guard lock(state_->mutex);
    return state_->enabled;
}

void AsyncTimer::SetEnabled(bool enabled) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->enabled == enabled) return;
        state_->enabled = enabled;
        if (enabled) {
            state_->due = clock_.Seconds() + state_->intervalMs / 1000.0;
            ++state_->enabling;
        }
    }
    state_->changed.notify_all();
}

void AsyncTimer::RunTick(State& state) {
    {
        std::lock_guard lock(state.mutex);
        if (!state.enabled || state.stopping) {
            state.handled = true;
            state.changed.notify_all();
            return;
        }
    }
    // Marks the tick handled even when the handler throws, so the worker never waits for good.
    struct Handled {
        State& state;
        ~Handled() {
            {
                std::lock_guard lock(state.mutex);
                state.handled = true;
            }
            state.changed.notify_all();
        }
    } handled{state};
    // Called without the lock, so the handler may disable the timer or even destroy it.
    if (state.onTimer) state.onTimer();
}

void AsyncTimer::WorkerLoop() {
    State& s = *state_;
    std::unique_lock lock(s.mutex);
    while (!s.stopping) {
        if (!s.enabled) {
            s.changed.wait(lock, [&] { return s.enabled || s.stopping; });
            continue;
        }
        const uint64_t enabling = s.enabling;
        const auto interrupted = [&] { return s.stopping || !s.enabled || s.enabling != enabling; };
        clock_.WaitUntil(lock, s.changed, s.due, interrupted);
        if (interrupted()) continue;

        s.handled = false;
        lock.unlock();
        post_([state = state_] { RunTick(*state); });
        lock.lock();
        s.changed.wait(lock, [&] { return s.handled || s.stopping; });

        // Ticks missed while the main thread was busy are not made up: the next is due an interval after this one ran.
        if (s.enabling == enabling) s.due = clock_.Seconds() + s.intervalMs / 1000.0;
    }
}

}  // namespace orvalde
