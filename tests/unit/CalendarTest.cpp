#include "motion/Calendar.h"

#include <gtest/gtest.h>

namespace orvalde {
namespace {

// A wall clock stopped at a chosen local moment; the weekday it reports is left 0 on purpose.
class StoppedClock : public Clock {
public:
    void Set(int year, int month, int day) { now_ = LocalDateTime{year, month, day, 0, 12, 0, 0, 0}; }
    LocalDateTime Now() const override { return now_; }
    double MonotonicSeconds() const override { return 0; }

private:
    LocalDateTime now_;
};

TClockDate RefreshedAt(int year, int month, int day) {
    StoppedClock clock;
    clock.Set(year, month, day);
    TClockDate date;
    RefreshClockDate(date, clock);
    return date;
}

struct MoonCase {
    const char* name;
    int year, month, day;
    int dayOfWeek;
    double moonAge;
    double discRoll;
    const char* text;
};
const MoonCase kMoonCases[] = {
    {"6 January 2000", 2000, 1, 6, 5, 29, -264, "29"},
    {"1 January 2024", 2024, 1, 1, 2, 18, -198, "18"},
    {"31 December 2024", 2024, 12, 31, 3, 29, -264, "29"},
    {"14 June 2025", 2025, 6, 14, 7, 17, -192, "17"},
    {"31 December 2099", 2099, 12, 31, 5, 14, -174, "14"},
    {"1 January 1996", 1996, 1, 1, 2, 10, -150, "10"},
    {"2 January 1995, first zero", 1995, 1, 2, 2, 0, -90, "0"},
    {"1 January 1995 goes negative", 1995, 1, 1, 1, -1, -84, "-1"},
    {"1 January 1994 truncates, not floors", 1994, 1, 1, 7, -12, -18, "-12"},
    {"15 June 1990 keeps the sign", 1990, 6, 15, 6, -7, -48, "-7"},
};

TEST(MoonAge, WorkedDatesGiveAgeRollAndText) {
    for (const auto& c : kMoonCases) {
        SCOPED_TRACE(c.name);
        const TClockDate date = RefreshedAt(c.year, c.month, c.day);
        EXPECT_EQ(date.year, c.year);
        EXPECT_EQ(date.month, c.month);
        EXPECT_EQ(date.day, c.day);
        EXPECT_EQ(date.dayOfWeek, c.dayOfWeek);
        EXPECT_EQ(MoonAge(date), c.moonAge);
        EXPECT_EQ(static_cast<double>(MoonDiscRoll(MoonAge(date))), c.discRoll);
        EXPECT_EQ(MoonAgeText(MoonAge(date)), c.text);
        EXPECT_EQ(MoonAgeChars(MoonAge(date)).View(), c.text);
    }
}

TEST(MoonAge, BeforeTheFirstRefreshTheAllZeroDateGivesMinusEighteen) {
    const TClockDate never;
    EXPECT_EQ(never.year + never.month + never.day + never.dayOfWeek, 0);
    EXPECT_EQ(MoonAge(never), -18);
    EXPECT_EQ(MoonAgeText(MoonAge(never)), "-18");
    EXPECT_EQ(static_cast<double>(MoonDiscRoll(MoonAge(never))), 18);
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

TEST(MoonAge, StaysWithinZeroToTwentyNineFrom1996On) {
    for (int year = 1996; year <= 2150; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= DaysInMonth(year, month); ++day) {
                const double age = MoonAge(TClockDate{uint16_t(year), uint16_t(month), uint16_t(day), 1});
                ASSERT_GE(age, 0) << year << "-" << month << "-" << day;
                ASSERT_LE(age, 29) << year << "-" << month << "-" << day;
            }
}

TEST(ClockDate, WeekdayAdvancesByOneEveryDayAcrossMonthsAndLeapYears) {
    int expected = GregorianDayOfWeek(1899, 12, 31);
    for (int year = 1900; year <= 2101; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= DaysInMonth(year, month); ++day) {
                expected = expected % 7 + 1;
                ASSERT_EQ(GregorianDayOfWeek(year, month, day), expected) << year << "-" << month << "-" << day;
            }
}

struct WeekdayCase {
    const char* name;
    int year, month, day;
    int dayOfWeek;
};
const WeekdayCase kWeekdayCases[] = {
    {"Sunday is 1", 2024, 9, 1, 1},
    {"leap day of a century leap year", 2000, 2, 29, 3},
    {"1 March of a century common year", 1900, 3, 1, 5},
    {"Saturday is 7", 2026, 12, 19, 7},
};

TEST(ClockDate, RefreshDecodesTheGregorianWeekday) {
    for (const auto& c : kWeekdayCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RefreshedAt(c.year, c.month, c.day).dayOfWeek, c.dayOfWeek);
    }
}

TEST(ClockDate, RefreshOverwritesEveryFieldAtOnceWhenTheYearTurns) {
    StoppedClock clock;
    TClockDate date;
    clock.Set(2024, 12, 31);
    RefreshClockDate(date, clock);
    clock.Set(2025, 1, 1);
    RefreshClockDate(date, clock);
    EXPECT_EQ(date.year, 2025);
    EXPECT_EQ(date.month, 1);
    EXPECT_EQ(date.day, 1);
    EXPECT_EQ(date.dayOfWeek, 4);
}

TEST(MonthHandAngle, StepsThirtyDegreesBackFromJanuary) {
    const double kAngles[12] = {150, 120, 90, 60, 30, 0, -30, -60, -90, -120, -150, -180};
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        EXPECT_EQ(static_cast<double>(MonthHandAngle(month)), kAngles[month - 1]);
    }
}

TEST(WeekdayHandAngle, UsesTheStep51Point428SoSaturdayFallsShortOfMinus180) {
    const double kAngles[7] = {128.572, 77.144, 25.716, -25.712, -77.14, -128.568, -179.996};
    for (int dayOfWeek = 1; dayOfWeek <= 7; ++dayOfWeek) {
        SCOPED_TRACE(dayOfWeek);
        EXPECT_NEAR(static_cast<double>(WeekdayHandAngle(dayOfWeek)), kAngles[dayOfWeek - 1], 1e-12);
    }
}

TEST(MoonDiscRoll, TurnsSixDegreesPerDayFromMinus90) {
    const std::pair<double, double> cases[] = {{0, -90}, {15, -180}, {29, -264}, {-1, -84}};
    for (const auto& [age, roll] : cases) {
        SCOPED_TRACE(age);
        EXPECT_EQ(static_cast<double>(MoonDiscRoll(age)), roll);
    }
}

}  // namespace
}  // namespace orvalde
