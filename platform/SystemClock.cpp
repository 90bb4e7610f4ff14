#include "platform/SystemClock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include <time.h>

namespace orvalde {

namespace {

// Days since 1970-01-01 of a Gregorian date (proleptic), valid far beyond the clock's years.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

LocalDateTime CivilFromDays(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    LocalDateTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (t.month <= 2));
    // 1970-01-01 was a Thursday (5 with Sunday as 1).
    t.dayOfWeek = static_cast<int>(((z - 719468) % 7 + 7 + 4) % 7) + 1;
    return t;
}

}  // namespace

LocalDateTime SystemClock::Now() const {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    LocalDateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.dayOfWeek = local.tm_wday + 1;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    t.millisecond = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return t;
}

// Counts on while the machine is suspended, so hands moved by frame time alone still show the time after a resume.
double SystemClock::MonotonicSeconds() const {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

LocalDateTime AddSeconds(const LocalDateTime& start, long long seconds) {
    const long long startSeconds = DaysFromCivil(start.year, static_cast<unsigned>(start.month),
                                                 static_cast<unsigned>(start.day)) * 86400LL +
                                   start.hour * 3600LL + start.minute * 60LL + start.second;
    const long long total = startSeconds + seconds;
    const long long days = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    const long long inDay = total - days * 86400;
    LocalDateTime t = CivilFromDays(days);
    t.hour = static_cast<int>(inDay / 3600);
    t.minute = static_cast<int>(inDay / 60 % 60);
    t.second = static_cast<int>(inDay % 60);
    t.millisecond = start.millisecond;
    return t;
}

LocalDateTime SimulatedClock::Now() const {
    const double whole = std::floor(seconds_);
    LocalDateTime t = AddSeconds(start_, static_cast<long long>(whole));
    const long long ms = start_.millisecond + std::llround((seconds_ - whole) * 1000.0);
    if (ms >= 1000) {
        t = AddSeconds(t, 1);
        t.millisecond = static_cast<int>(ms - 1000);
    } else {
        t.millisecond = static_cast<int>(ms);
    }
    return t;
}

}  // namespace orvalde
