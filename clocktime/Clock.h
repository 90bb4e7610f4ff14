#pragma once

namespace orvalde {

// A local wall-clock reading, Gregorian.
struct LocalDateTime {
    int year = 0;
    int month = 0;      // 1 = January
    int day = 0;
    int dayOfWeek = 0;  // 1 = Sunday ... 7 = Saturday
    int hour = 0;       // 0 to 23
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The two clocks the program reads: local wall time and a monotonic counter in seconds.
// Injected everywhere, so tests and the snapshot tool can replay any moment exactly.
class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;
    virtual double MonotonicSeconds() const = 0;
};

}  // namespace orvalde
