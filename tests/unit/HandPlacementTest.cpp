#include "motion/HandPlacement.h"

#include "scene/DialRings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvalde {
namespace {

// A wall clock the test sets; each reading may move it on by a second to show fresh reads.
class SetClock : public Clock {
public:
    void Set(int year, int month, int day, int hour, int minute, int second) {
        now_ = LocalDateTime{year, month, day, 0, hour, minute, second, 0};
    }
    void AdvanceOnEveryRead(bool on) { advance_ = on; }
    LocalDateTime Now() const override {
        const LocalDateTime reading = now_;
        if (advance_) NextSecond();
        return reading;
    }
    double MonotonicSeconds() const override { return 0; }

private:
    void NextSecond() const {
        if (++now_.second < 60) return;
        now_.second = 0;
        if (++now_.minute < 60) return;
        now_.minute = 0;
        ++now_.hour;
    }
    mutable LocalDateTime now_;
    bool advance_ = false;
};

struct ReadingCase {
    const char* name;
    int hour, minute, second;
    int32_t t24, t12, s;
};
const ReadingCase kReadingCases[] = {
    {"midnight reads 12 on the 12-hour clock", 0, 0, 0, 0, 120000, 0},
    {"half past midnight", 0, 30, 5, 3005, 123005, 5},
    {"noon", 12, 0, 0, 120000, 120000, 0},
    {"after noon", 12, 30, 45, 123045, 123045, 45},
    {"one in the afternoon reads 1", 13, 30, 0, 133000, 13000, 0},
    {"last second of the day", 23, 59, 59, 235959, 115959, 59},
};

TEST(TimeOfDayReadings, AreDigitsOnTheTwentyFourAndTwelveHourClock) {
    for (const auto& c : kReadingCases) {
        SCOPED_TRACE(c.name);
        const LocalDateTime now{2025, 6, 14, 7, c.hour, c.minute, c.second, 0};
        EXPECT_EQ(T24Reading(now), c.t24);
        EXPECT_EQ(T12Reading(now), c.t12);
        EXPECT_EQ(SReading(now), c.s);
    }
}

// Recorded turn angles are folded into [-180, 180]: 369.135 records 9.135, give or take the float it was set as.
constexpr float kRecordedTol = 1e-4f;

struct StartCase {
    const char* name;
    int hour, minute, second;
    double minuteAngle, hourAngle, secondAngle;  // as computed
    float minuteRecorded, hourRecorded, secondRecorded;
};
const StartCase kStartCases[] = {
    {"12:30:45, seconds as hundredths", 12, 30, 45, -182.7, 369.135, -90, 177.3f, 9.135f, -90.f},
    {"00:00:00", 0, 0, 0, 0, 360, 180, 0.f, 0.f, 180.f},
    {"23:59:59", 23, 59, 59, -357.54, 347.877, -174, 2.46f, -12.123f, -174.f},
    {"13:30:00, minutes as hundredths", 13, 30, 0, -180, 39, 180, -180.f, 39.f, 180.f},
};

TEST(HandAngles, StartAnglesFollowTheTimeReadings) {
    for (const auto& c : kStartCases) {
        SCOPED_TRACE(c.name);
        const LocalDateTime now{2025, 6, 14, 7, c.hour, c.minute, c.second, 0};
        EXPECT_NEAR(static_cast<double>(MinuteHandAngle(T24Reading(now))), c.minuteAngle, 1e-9);
        EXPECT_NEAR(static_cast<double>(HourHandAngle(T12Reading(now))), c.hourAngle, 1e-9);
        EXPECT_EQ(static_cast<double>(SecondHandAngle(SReading(now))), c.secondAngle);
    }
}

// The static layout with the dials built, as start-up leaves it before the first tick.
struct ClockFixture : ::testing::Test {
    TGLScene scene;
    TGLMaterialLibrary library;
    StaticScene s = BuildStaticLayout(scene, library, {});
    SetClock clock;
    TClockDate date;
    TGLSpaceText* moonAgeLabel = nullptr;

    void StartAt(int year, int month, int day, int hour, int minute, int second) {
        clock.Set(year, month, day, hour, minute, second);
        RefreshClockDate(date, clock);
        PlaceHands(s, date, clock);
        moonAgeLabel = BuildDialRings(s, library, date.day);
    }
    void Tick() { OnSecondTick(s, moonAgeLabel, date, clock); }
};

// Where a hand points in its dial's plane, in degrees clockwise from 12 o'clock.
double ClockwiseFromTwelve(Vec3f direction) {
    double degrees = std::atan2(direction.x, direction.y) * 180 / kPi;
    return degrees < 0 ? degrees + 360 : degrees;
}

void ExpectPointsAt(const TGLBaseSceneObject& hand, double clockwiseDegrees) {
    double off = std::fmod(ClockwiseFromTwelve(hand.Direction) - clockwiseDegrees + 720, 360);
    if (off > 180) off -= 360;
    EXPECT_NEAR(off, 0, 1e-3) << hand.Name;
}

TEST_F(ClockFixture, StartPlacementRecordsFoldedAnglesAndPointsEachHandAtItsTime) {
    for (const auto& c : kStartCases) {
        SCOPED_TRACE(c.name);
        TGLScene freshScene;
        TGLMaterialLibrary freshLibrary;
        const StaticScene fresh = BuildStaticLayout(freshScene, freshLibrary, {});
        clock.Set(2025, 6, 14, c.hour, c.minute, c.second);
        RefreshClockDate(date, clock);
        PlaceHands(fresh, date, clock);

        EXPECT_NEAR(fresh.Strelka1->TurnAngle(), c.minuteRecorded, kRecordedTol);
        EXPECT_NEAR(fresh.Strelka2->TurnAngle(), c.hourRecorded, kRecordedTol);
        EXPECT_NEAR(fresh.Strelkass->TurnAngle(), c.secondRecorded, kRecordedTol);
        ExpectPointsAt(*fresh.Strelka1, 6 * (c.minute + c.second / 100.0));
        ExpectPointsAt(*fresh.Strelka2, 30 * (T12Reading(clock.Now()) / 10000.0));
        ExpectPointsAt(*fresh.Strelkass, 6 * c.second);
    }
}

TEST_F(ClockFixture, StartPlacementSetsTheDateHandsMoonDiscsAndYearButLeavesTheDayText) {
    StartAt(2025, 6, 14, 9, 0, 0);  // a Saturday in June, moon age 17
    EXPECT_FLOAT_EQ(s.StrelkaWeek->TurnAngle(), -179.996f);
    EXPECT_FLOAT_EQ(s.Strelkamonth->TurnAngle(), 0.f);
    EXPECT_FLOAT_EQ(s.Day->RollAngle(), 168.f);  // -192 folded
    EXPECT_EQ(s.Year->Text(), "2025");
    EXPECT_EQ(s.DDay->Text(), "00");
    EXPECT_EQ(moonAgeLabel->Text(), "14");
    ExpectPointsAt(*s.StrelkaWeek, 7 * 51.428);
    ExpectPointsAt(*s.Strelkamonth, 180);
}

TEST_F(ClockFixture, EachHandReadsTheClockAfresh) {
    clock.Set(2025, 6, 14, 12, 30, 59);
    clock.AdvanceOnEveryRead(true);
    PlaceHands(s, date, clock);
    EXPECT_NEAR(s.Strelka1->TurnAngle(), 176.46f, kRecordedTol);  // 12:30:59 gives -183.54
    EXPECT_NEAR(s.Strelka2->TurnAngle(), 9.3f, kRecordedTol);     // 12:31:00 gives 369.3
    EXPECT_EQ(s.Strelkass->TurnAngle(), 174.f);                   // 12:31:01
}

TEST_F(ClockFixture, FirstTickShowsTheDayAndTheMoonAge) {
    StartAt(2025, 6, 14, 9, 0, 0);
    Tick();
    EXPECT_EQ(s.DDay->Text(), "14");
    EXPECT_EQ(moonAgeLabel->Text(), "17");
    EXPECT_EQ(s.Year->Text(), "2025");
}

TEST_F(ClockFixture, FirstTickLeavesTheLabelWhenTheDayEqualsTheMoonAge) {
    StartAt(2025, 3, 7, 9, 0, 0);  // moon age 7 on the 7th
    const uint64_t labelRevision = moonAgeLabel->GeometryRevision();
    Tick();
    EXPECT_EQ(moonAgeLabel->Text(), "7");
    EXPECT_EQ(moonAgeLabel->GeometryRevision(), labelRevision);
}

struct Pose {
    Vec3f direction, up;
    float turn, roll;
    bool operator==(const Pose&) const = default;
};
Pose PoseOf(const TGLBaseSceneObject& o) { return {o.Direction, o.Up, o.TurnAngle(), o.RollAngle()}; }

TEST_F(ClockFixture, SteadyTickRebuildsNoTextAndMovesNoHand) {
    StartAt(2025, 6, 14, 9, 0, 0);
    Tick();
    const uint64_t year = s.Year->GeometryRevision();
    const uint64_t dday = s.DDay->GeometryRevision();
    const uint64_t label = moonAgeLabel->GeometryRevision();
    const Pose week = PoseOf(*s.StrelkaWeek), month = PoseOf(*s.Strelkamonth);

    clock.Set(2025, 6, 14, 9, 0, 1);
    Tick();
    Tick();
    EXPECT_EQ(s.Year->GeometryRevision(), year);
    EXPECT_EQ(s.DDay->GeometryRevision(), dday);
    EXPECT_EQ(moonAgeLabel->GeometryRevision(), label);
    EXPECT_EQ(PoseOf(*s.StrelkaWeek), week);
    EXPECT_EQ(PoseOf(*s.Strelkamonth), month);
}

struct RolloverCase {
    const char* name;
    int fromYear, fromMonth, fromDay;
    int toYear, toMonth, toDay;
    float monthRecorded, weekdayRecorded;
    const char* year;
    const char* day;
    const char* moonAge;
};
const RolloverCase kRolloverCases[] = {
    {"midnight into a new day", 2025, 6, 14, 2025, 6, 15, 0.f, 128.572f, "2025", "15", "18"},
    {"midnight into a new month", 2025, 6, 30, 2025, 7, 1, -30.f, 25.716f, "2025", "1", "5"},
    {"midnight into a new year", 2024, 12, 31, 2025, 1, 1, 150.f, -25.712f, "2025", "1", "29"},
};

TEST_F(ClockFixture, TickAfterMidnightBringsTheDatePartsUpToDateAndNothingElse) {
    for (const auto& c : kRolloverCases) {
        SCOPED_TRACE(c.name);
        TGLScene freshScene;
        TGLMaterialLibrary freshLibrary;
        const StaticScene fresh = BuildStaticLayout(freshScene, freshLibrary, {});
        clock.Set(c.fromYear, c.fromMonth, c.fromDay, 23, 59, 59);
        RefreshClockDate(date, clock);
        PlaceHands(fresh, date, clock);
        TGLSpaceText* label = BuildDialRings(fresh, freshLibrary, date.day);
        OnSecondTick(fresh, label, date, clock);
        const Pose minute = PoseOf(*fresh.Strelka1), hour = PoseOf(*fresh.Strelka2),
                   second = PoseOf(*fresh.Strelkass), discs = PoseOf(*fresh.Day);

        clock.Set(c.toYear, c.toMonth, c.toDay, 0, 0, 0);
        OnSecondTick(fresh, label, date, clock);

        EXPECT_FLOAT_EQ(fresh.Strelkamonth->TurnAngle(), c.monthRecorded);
        EXPECT_FLOAT_EQ(fresh.StrelkaWeek->TurnAngle(), c.weekdayRecorded);
        ExpectPointsAt(*fresh.Strelkamonth, 180 - c.monthRecorded);
        ExpectPointsAt(*fresh.StrelkaWeek, 180 - c.weekdayRecorded);
        EXPECT_EQ(fresh.Year->Text(), c.year);
        EXPECT_EQ(fresh.DDay->Text(), c.day);
        EXPECT_EQ(label->Text(), c.moonAge);
        EXPECT_EQ(PoseOf(*fresh.Strelka1), minute);
        EXPECT_EQ(PoseOf(*fresh.Strelka2), hour);
        EXPECT_EQ(PoseOf(*fresh.Strelkass), second);
        EXPECT_EQ(PoseOf(*fresh.Day), discs);
    }
}

TEST_F(ClockFixture, TickWithoutDialRingsStillUpdatesTheDateTexts) {
    clock.Set(2025, 6, 14, 9, 0, 0);
    OnSecondTick(s, nullptr, date, clock);
    EXPECT_EQ(s.DDay->Text(), "14");
    EXPECT_EQ(s.Year->Text(), "2025");
    EXPECT_FLOAT_EQ(s.StrelkaWeek->TurnAngle(), -179.996f);
}

}  // namespace
}  // namespace orvalde
