#include "platform/AsyncTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <optional>
#include <vector>

namespace orvalde {
namespace {

using namespace std::chrono_literals;

// Generous bound for the worker to reach a state; only a broken timer ever waits this long.
constexpr auto kPatience = 10s;

// Fake time the test advances by hand; it also tells where the worker is parked.
class ManualTimerClock : public TimerClock {
public:
    double Seconds() const override {
        std::lock_guard lock(mutex_);
        return now_;
    }

    void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, double deadline,
                   const std::function<bool()>& wake) override {
        {
            std::lock_guard guard(mutex_);
            sleeper_ = Sleeper{lock.mutex(), &cv, deadline};
            ++parks_;
        }
        parked_.notify_all();
        cv.wait(lock, [&] { return wake() || Seconds() >= deadline; });
        std::lock_guard guard(mutex_);
        sleeper_.reset();
    }

    // Moves time on and wakes a parked worker so it looks at the new time.
    void AdvanceTo(double seconds) {
        std::optional<Sleeper> sleeper;
        {
            std::lock_guard lock(mutex_);
            now_ = seconds;
            sleeper = sleeper_;
        }
        if (sleeper) {
            std::lock_guard lock(*sleeper->mutex);
            sleeper->cv->notify_all();
        }
    }

    // How often the worker has begun a wait so far.
    int Parks() const {
        std::lock_guard lock(mutex_);
        return parks_;
    }

    // The deadline of the worker's wait once it has begun more than afterParks waits; nullopt if it never does.
    std::optional<double> ParkedDeadline(int afterParks = 0) {
        std::unique_lock lock(mutex_);
        const bool parked =
            parked_.wait_for(lock, kPatience, [&] { return sleeper_.has_value() && parks_ > afterParks; });
        if (!parked) return std::nullopt;
        return sleeper_->deadline;
    }

private:
    struct Sleeper {
        std::mutex* mutex;
        std::condition_variable* cv;
        double deadline;
    };
    mutable std::mutex mutex_;
    std::condition_variable parked_;
    double now_ = 0;
    std::optional<Sleeper> sleeper_;
    int parks_ = 0;
};

// The main thread's message queue, drained by the test when it pleases.
class MainThreadQueue {
public:
    PostToMainThread Poster() {
        return [this](std::function<void()> fn) {
            {
                std::lock_guard lock(mutex_);
                queue_.push_back(std::move(fn));
            }
            posted_.notify_all();
        };
    }

    bool WaitForPosted(std::size_t count) {
        std::unique_lock lock(mutex_);
        return posted_.wait_for(lock, kPatience, [&] { return queue_.size() >= count; });
    }

    std::size_t Pending() {
        std::lock_guard lock(mutex_);
        return queue_.size();
    }

    // Runs what is queued now, as the message loop would when the main thread is free.
    void RunPending() {
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(queue_);
        }
        for (auto& fn : batch) fn();
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> queue_;
};

// The queue outlives the timer, as the message loop outlives the window's components.
struct TimerFixture : ::testing::Test {
    ManualTimerClock clock;
    MainThreadQueue mainThread;
    int ticks = 0;
    std::optional<AsyncTimer> timer;

    void SetUp() override {
        timer.emplace(clock, mainThread.Poster());
        timer->SetOnTimer([this] { ++ticks; });
    }
};

TEST_F(TimerFixture, WaitsOneSecondFromEnablingAndIsOffUntilThen) {
    EXPECT_EQ(timer->Interval(), 1000);
    EXPECT_FALSE(timer->Enabled());
    clock.AdvanceTo(5);
    EXPECT_EQ(mainThread.Pending(), 0u);

    timer->SetEnabled(true);
    EXPECT_EQ(clock.ParkedDeadline(), 6.0);
    clock.AdvanceTo(5.999);
    EXPECT_EQ(clock.ParkedDeadline(), 6.0);
    EXPECT_EQ(mainThread.Pending(), 0u);

    clock.AdvanceTo(6);
    ASSERT_TRUE(mainThread.WaitForPosted(1));
    mainThread.RunPending();
    EXPECT_EQ(ticks, 1);
}

TEST_F(TimerFixture, HandlerRunsOnTheThreadThatDrainsTheQueue) {
    std::thread::id ranOn;
    timer->SetOnTimer([&] { ranOn = std::this_thread::get_id(); });
    timer->SetEnabled(true);
    clock.AdvanceTo(1);
    ASSERT_TRUE(mainThread.WaitForPosted(1));
    mainThread.RunPending();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(TimerFixture, BusyMainThreadGetsOneTickAndTheNextAnIntervalAfterItRan) {
    timer->SetEnabled(true);
    clock.AdvanceTo(1);
    ASSERT_TRUE(mainThread.WaitForPosted(1));

    // The main thread stays busy for five seconds: the worker waits for it and posts nothing more.
    for (double t = 2; t <= 6; ++t) clock.AdvanceTo(t);
    EXPECT_EQ(mainThread.Pending(), 1u);

    mainThread.RunPending();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(clock.ParkedDeadline(), 7.0);

    clock.AdvanceTo(7);
    ASSERT_TRUE(mainThread.WaitForPosted(1));
    mainThread.RunPending();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(clock.ParkedDeadline(), 8.0);
}

TEST_F(TimerFixture, NextTickIsDueAnIntervalAfterTheHandlerFinished) {
    timer->SetOnTimer([this] {
        ++ticks;
        clock.AdvanceTo(1.25);  // a slow handler
    });
    timer->SetEnabled(true);
    clock.AdvanceTo(1);
    ASSERT_TRUE(mainThread.WaitForPosted(1));
    mainThread.RunPending();
    EXPECT_EQ(clock.ParkedDeadline(), 2.25);
}

TEST_F(TimerFixture, TickReachingTheMainThreadAfterDisablingRunsNothing) {
    timer->SetEnabled(true);
    clock.AdvanceTo(1);
    ASSERT_TRUE(mainThread.WaitForPosted(1));

    timer->SetEnabled(false);
    mainThread.RunPending();
    EXPECT_EQ(ticks, 0);

    clock.AdvanceTo(10);
    EXPECT_EQ(mainThread.Pending(), 0u);
}

TEST_F(TimerFixture, ReenablingStartsTheIntervalAfresh) {
    timer->SetEnabled(true);
    ASSERT_EQ(clock.ParkedDeadline(), 1.0);
    const int parks = clock.Parks();
    clock.AdvanceTo(0.5);
    timer->SetEnabled(false);
    timer->SetEnabled(true);
    EXPECT_EQ(clock.ParkedDeadline(parks), 1.5);
}

TEST_F(TimerFixture, IntervalChangeAppliesFromTheNextTick) {
    timer->SetEnabled(true);
    timer->SetInterval(250);
    EXPECT_EQ(timer->Interval(), 250);
    clock.AdvanceTo(1);
    ASSERT_TRUE(mainThread.WaitForPosted(1));
    mainThread.RunPending();
    EXPECT_EQ(clock.ParkedDeadline(), 1.25);
}

TEST_F(TimerFixture, DestroyingWithATickPendingNeitherRunsItNorHangs) {
    timer->SetEnabled(true);
    clock.AdvanceTo(1);
    ASSERT_TRUE(mainThread.WaitForPosted(1));

    timer.reset();  // the worker is waiting for the main thread, which never answers before this
    mainThread.RunPending();
    EXPECT_EQ(ticks, 0);
}

TEST_F(TimerFixture, DestroyingWhileWaitingForTheIntervalReturns) {
    timer->SetEnabled(true);
    ASSERT_TRUE(clock.ParkedDeadline());
    timer.reset();
    EXPECT_EQ(mainThread.Pending(), 0u);
}

TEST_F(TimerFixture, HandlerMayDestroyItsOwnTimer) {
    timer->SetOnTimer([this] {
        ++ticks;
        timer.reset();  // as closing the window from inside the tick would
    });
    timer->SetEnabled(true);
    clock.AdvanceTo(1);
    ASSERT_TRUE(mainThread.WaitForPosted(1));
    mainThread.RunPending();
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer.has_value());
}

TEST_F(TimerFixture, ThrowingHandlerDoesNotStopTheTicks) {
    timer->SetOnTimer([this] {
        ++ticks;
        throw std::runtime_error("shown by the framework");
    });
    timer->SetEnabled(true);
    clock.AdvanceTo(1);
    ASSERT_TRUE(mainThread.WaitForPosted(1));
    EXPECT_THROW(mainThread.RunPending(), std::runtime_error);
    EXPECT_EQ(clock.ParkedDeadline(), 2.0);
}

// The real clock with a short interval: a blocked main thread still sees ticks strictly one at a time.
class SteadyClock : public Clock {
public:
    LocalDateTime Now() const override { return {}; }
    double MonotonicSeconds() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

TEST(AsyncTimerInRealTime, BlockedMainThreadFindsOneTickThenTicksResume) {
    SteadyClock steady;
    MainThreadQueue mainThread;
    int ticks = 0;
    AsyncTimer timer(steady, mainThread.Poster());
    timer.SetInterval(20);
    timer.SetOnTimer([&] { ++ticks; });
    timer.SetEnabled(true);

    std::this_thread::sleep_for(100ms);  // five intervals with the main thread blocked
    ASSERT_TRUE(mainThread.WaitForPosted(1));
    EXPECT_EQ(mainThread.Pending(), 1u);
    mainThread.RunPending();
    EXPECT_EQ(ticks, 1);

    ASSERT_TRUE(mainThread.WaitForPosted(1));
    EXPECT_EQ(mainThread.Pending(), 1u);
    mainThread.RunPending();
    EXPECT_EQ(ticks, 2);
}

}  // namespace
}  // namespace orvalde
