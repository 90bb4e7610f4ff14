#include "scene/DialRings.h"
#include "tests/support/VecChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvalde {
namespace {

constexpr float kTol = 1e-5f;

// The static layout with the rings built on it; generated items follow the stored children of each dial.
struct DialRingsFixture : ::testing::Test {
    TGLScene scene;
    TGLMaterialLibrary library;
    StaticScene s = BuildStaticLayout(scene, library, {});
    std::size_t storedTable = s.ssTable->Children().size();
    std::size_t storedDay = s.ssDay->Children().size();
    std::size_t storedWeek = s.ssWeek->Children().size();
    std::size_t storedMonth = s.ssMonth->Children().size();
    TGLSpaceText* moonAgeLabel = nullptr;

    void Build(uint16_t dayOfMonth) { moonAgeLabel = BuildDialRings(s, library, dayOfMonth); }

    // Generated item k (1-based) of a dial.
    static TGLBaseSceneObject& Item(const TGLDummyCube& dial, std::size_t stored, int k) {
        return *dial.Children().at(stored + static_cast<std::size_t>(k) - 1);
    }
};

void ExpectVec(Vec3f actual, Vec3f expected) { ExpectNear(actual, expected, kTol); }

TEST_F(DialRingsFixture, AddsSixtyThirtySevenAndTwelveItems) {
    Build(7);
    EXPECT_EQ(s.ssTable->Children().size() - storedTable, 60u);
    EXPECT_EQ(s.ssDay->Children().size() - storedDay, 30u);
    EXPECT_EQ(s.ssWeek->Children().size() - storedWeek, 7u);
    EXPECT_EQ(s.ssMonth->Children().size() - storedMonth, 12u);
}

TEST_F(DialRingsFixture, SecondsRingHasFourLongEightMediumAndFortyEightShortTicks) {
    Build(7);
    int longTicks = 0, mediumTicks = 0, shortTicks = 0;
    for (int k = 1; k <= 60; ++k) {
        SCOPED_TRACE(k);
        auto* tick = dynamic_cast<TGLCube*>(&Item(*s.ssTable, storedTable, k));
        ASSERT_NE(tick, nullptr);
        const float h = tick->CubeHeight();
        if (h == 1.1111112f) ++longTicks;
        else if (h == 0.8333333f) ++mediumTicks;
        else if (h == 0.5f) ++shortTicks;
        else ADD_FAILURE() << "unexpected height " << h;
    }
    EXPECT_EQ(longTicks, 4);
    EXPECT_EQ(mediumTicks, 8);
    EXPECT_EQ(shortTicks, 48);
}

TEST(SecondsTickHeight, LongAtQuarterHoursMediumAtFivesShortElsewhere) {
    const std::pair<int, float> cases[] = {{15, 1.1111112f}, {30, 1.1111112f}, {45, 1.1111112f}, {60, 1.1111112f},
                                           {5, 0.8333333f},  {10, 0.8333333f}, {25, 0.8333333f}, {55, 0.8333333f},
                                           {1, 0.5f},        {14, 0.5f},       {16, 0.5f},       {59, 0.5f}};
    for (const auto& [k, height] : cases) {
        SCOPED_TRACE(k);
        EXPECT_EQ(SecondsTickHeight(k), height);
    }
}

struct QuarterCase {
    const char* name;
    int k;
    float x, y;
    float recordedRoll;
    Vec3f up;
};
const QuarterCase kQuarterCases[] = {
    {"3 o'clock", 15, 4, 0, -90, {1, 0, 0}},
    {"6 o'clock", 30, 0, -4, -180, {0, -1, 0}},
    {"9 o'clock, roll -270 folds", 45, -4, 0, 90, {-1, 0, 0}},
    {"12 o'clock, roll -360 folds", 60, 0, 4, 0, {0, 1, 0}},
};

TEST_F(DialRingsFixture, QuarterHourTicksStandAtTheirHourAndPointOutward) {
    Build(7);
    for (const auto& c : kQuarterCases) {
        SCOPED_TRACE(c.name);
        const auto& tick = Item(*s.ssTable, storedTable, c.k);
        ExpectVec(tick.Position, {c.x, c.y, 0});
        EXPECT_FLOAT_EQ(tick.RollAngle(), c.recordedRoll);
        ExpectVec(tick.Up, c.up);
        ExpectVec(tick.Direction, {0, 0, 1});
    }
}

TEST_F(DialRingsFixture, EveryTickLiesInTheDialPlaneWithItsHeightAlongTheRadius) {
    Build(7);
    struct Ring {
        const char* name;
        const TGLDummyCube* dial;
        std::size_t stored;
        int count;
    };
    for (const Ring& ring : {Ring{"seconds", s.ssTable, storedTable, 60}, Ring{"moon age", s.ssDay, storedDay, 30}}) {
        for (int k = 1; k <= ring.count; ++k) {
            auto* tick = dynamic_cast<const TGLCube*>(&Item(*ring.dial, ring.stored, k));
            if (!tick) continue;  // the moon-age label
            SCOPED_TRACE(std::string(ring.name) + " tick " + std::to_string(k));
            EXPECT_FLOAT_EQ(tick->Position.z, 0.f);
            EXPECT_NEAR(Length(tick->Position), 4.f, kTol);
            ExpectVec(tick->Up, tick->Position * 0.25f);
            EXPECT_FLOAT_EQ(tick->CubeWidth(), 0.125f);
            EXPECT_FLOAT_EQ(tick->CubeDepth(), 0.2f);
            EXPECT_EQ(tick->MaterialName(), "MainColor");
            EXPECT_EQ(tick->MaterialLibrary(), &library);
        }
    }
}

TEST_F(DialRingsFixture, MoonAgeRingHasTwentyNineShortTicksAndTheLabelAtSixOClock) {
    Build(7);
    int ticks = 0;
    for (int k = 1; k <= 30; ++k) {
        auto& item = Item(*s.ssDay, storedDay, k);
        if (k == 15) {
            EXPECT_EQ(&item, moonAgeLabel);
            continue;
        }
        auto* tick = dynamic_cast<TGLCube*>(&item);
        ASSERT_NE(tick, nullptr) << k;
        EXPECT_EQ(tick->CubeHeight(), 0.5f) << k;
        ++ticks;
    }
    EXPECT_EQ(ticks, 29);
    ASSERT_NE(moonAgeLabel, nullptr);
    ExpectVec(moonAgeLabel->Position, {0, -4, 0.25f});
    EXPECT_FLOAT_EQ(moonAgeLabel->TextHeight(), 1.2f);
}

TEST(DialRings, MoonAgeLabelFirstShowsTheDayOfTheMonth) {
    for (const auto& [day, text] : {std::pair<uint16_t, const char*>{7, "7"}, {31, "31"}, {1, "1"}}) {
        SCOPED_TRACE(text);
        TGLScene freshScene;
        TGLMaterialLibrary freshLibrary;
        const StaticScene fresh = BuildStaticLayout(freshScene, freshLibrary, {});
        EXPECT_EQ(BuildDialRings(fresh, freshLibrary, day)->Text(), text);
    }
}

struct NameRing {
    const char* dial;
    std::vector<const char*> names;
    double stepDegrees;
    float textHeight;
};

TEST_F(DialRingsFixture, WeekdayAndMonthNamesRunClockwiseUprightAndCentredOnTheDialPlane) {
    Build(7);
    const NameRing weekdays{"ssWeek", {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}, 360.0 / 7, 1.0f};
    const NameRing months{
        "ssMonth", {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}, 30, 0.7f};
    const std::pair<const NameRing*, std::pair<const TGLDummyCube*, std::size_t>> rings[] = {
        {&weekdays, {s.ssWeek, storedWeek}}, {&months, {s.ssMonth, storedMonth}}};
    for (const auto& [ring, where] : rings) {
        for (std::size_t i = 0; i < ring->names.size(); ++i) {
            SCOPED_TRACE(ring->names[i]);
            const int k = static_cast<int>(i) + 1;
            auto* text = dynamic_cast<TGLSpaceText*>(&Item(*where.first, where.second, k));
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->Text(), ring->names[i]);
            const double radians = k * ring->stepDegrees * kPi / 180;
            ExpectVec(text->Position, {float(4 * std::sin(radians)), float(4 * std::cos(radians)), 0.25f});
            EXPECT_FLOAT_EQ(text->TextHeight(), ring->textHeight);
            EXPECT_FLOAT_EQ(text->Extrusion(), 0.5f);
            EXPECT_EQ(text->FontName(), "Jokerman");
            EXPECT_EQ(text->AdjustHorz(), HorzAdjust::haCenter);
            EXPECT_EQ(text->AdjustVert(), VertAdjust::vaCenter);
            EXPECT_EQ(text->RollAngle(), 0.f);
            EXPECT_EQ(text->Up, (Vec3f{0, 1, 0}));
            EXPECT_EQ(text->MaterialName(), "MainColor");
            EXPECT_EQ(text->MaterialLibrary(), &library);
        }
    }
}

TEST(RingPosition, LastItemClosesTheRingAtTwelveOClock) {
    const std::pair<int, double> rings[] = {{60, 6}, {30, 12}, {7, 360.0 / 7}, {12, 30}};
    for (const auto& [count, step] : rings) {
        SCOPED_TRACE(count);
        const RingPoint last = RingPosition(count, step, 4);
        EXPECT_NEAR(last.x, 0, 1e-12);
        EXPECT_NEAR(last.y, 4, 1e-12);
    }
}

}  // namespace
}  // namespace orvalde
