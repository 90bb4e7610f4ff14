#pragma once

#include "clocktime/Clock.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvalde {

// The local date the clock shows; all zero until the first refresh.
struct TClockDate {
    uint16_t year = 0;
    uint16_t month = 0;      // 1 = January
    uint16_t day = 0;
    uint16_t dayOfWeek = 0;  // 1 = Sunday ... 7 = Saturday
};

// Day of the week of a Gregorian date, 1 = Sunday ... 7 = Saturday.
int GregorianDayOfWeek(int year, int month, int day);

// Overwrites all four fields from the clock's current local date.
void RefreshClockDate(TClockDate& date, const Clock& clock);

// Whole-number day of the lunar cycle; truncated, so dates before 2 January 1995 may go negative.
double MoonAge(const TClockDate& date);

// A number's decimal text held on the stack, so the one-second tick compares texts without allocating.
struct DecimalText {
    char chars[32];
    std::size_t size = 0;
    std::string_view View() const { return {chars, size}; }
};

// Digits without leading zeros, "-" in front when negative.
DecimalText IntegerText(long long value);

// The shortest decimal text of a moon age: "0", "17", "-1".
DecimalText MoonAgeChars(double age);
std::string MoonAgeText(double age);

// Angles are kept in extended precision and become float only at the scene setter.

// Turn angle of the month hand in degrees: 150 for January down to -180 for December.
long double MonthHandAngle(int month);

// Turn angle of the weekday hand in degrees; the step is 51.428, a hair short of 360/7 on purpose.
long double WeekdayHandAngle(int dayOfWeek);

// Roll angle of the moon-disc pivot in degrees.
long double MoonDiscRoll(double age);

}  // namespace orvalde
