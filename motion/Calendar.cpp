#include "motion/Calendar.h"

#include <charconv>
#include <cmath>

namespace orvalde {

int GregorianDayOfWeek(int year, int month, int day) {
    // Sakamoto's rule: 0 = Sunday for the proleptic Gregorian calendar.
    static constexpr int kMonthOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3) year -= 1;
    const int sundayZero = (year + year / 4 - year / 100 + year / 400 + kMonthOffset[month - 1] + day) % 7;
    return sundayZero + 1;
}

void RefreshClockDate(TClockDate& date, const Clock& clock) {
    const LocalDateTime now = clock.Now();
    date.year = static_cast<uint16_t>(now.year);
    date.month = static_cast<uint16_t>(now.month);
    date.day = static_cast<uint16_t>(now.day);
    date.dayOfWeek = static_cast<uint16_t>(GregorianDayOfWeek(now.year, now.month, now.day));
}

double MoonAge(const TClockDate& date) {
    const int32_t d = (int32_t{date.year} - 2000 + 6) * 11 - 14 + int32_t{date.day} + int32_t{date.month};
    const double t = std::trunc(d / 30.0);
    return d - t * 30;
}

DecimalText IntegerText(long long value) {
    DecimalText text;
    const auto result = std::to_chars(text.chars, text.chars + sizeof text.chars, value);
    text.size = static_cast<std::size_t>(result.ptr - text.chars);
    return text;
}

DecimalText MoonAgeChars(double age) {
    DecimalText text;
    const auto result = std::to_chars(text.chars, text.chars + sizeof text.chars, age);
    text.size = static_cast<std::size_t>(result.ptr - text.chars);
    return text;
}

std::string MoonAgeText(double age) { return std::string(MoonAgeChars(age).View()); }

long double MonthHandAngle(int month) { return static_cast<long double>(180 - 30 * month); }

long double WeekdayHandAngle(int dayOfWeek) { return 180 + dayOfWeek * -51.428L; }

long double MoonDiscRoll(double age) { return -90 - 6 * static_cast<long double>(age); }

}  // namespace orvalde
