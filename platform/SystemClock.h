#pragma once

#include "clocktime/Clock.h"

namespace orvalde {

// The machine's local time and its steady counter, which keeps counting through a suspend.
class SystemClock final : public Clock {
public:
    LocalDateTime Now() const override;
    double MonotonicSeconds() const override;
};

// A clock that reads a fixed local moment plus whatever monotonic time has been set:
// the snapshot tool and tests replay any moment with it.
class SimulatedClock final : public Clock {
public:
    // start is local wall time at monotonic time 0.
    explicit SimulatedClock(const LocalDateTime& start) : start_(start) {}
    LocalDateTime Now() const override;
    double MonotonicSeconds() const override { return seconds_; }
    void SetMonotonicSeconds(double seconds) { seconds_ = seconds; }

private:
    LocalDateTime start_;
    double seconds_ = 0.0;
};

// The local date and time a whole number of seconds after a given one, Gregorian, no time zone shifts.
LocalDateTime AddSeconds(const LocalDateTime& start, long long seconds);

}  // namespace orvalde
