#include "motion/FrameDriver.h"
#include "platform/SystemClock.h"
#include "scene/HourStations.h"
#include "scene/Primitives.h"
#include "scene/SpaceText.h"
#include "tests/support/SceneWalk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace orvalde {
namespace {

struct Stations {
    TGLScene scene;
    TGLMaterialLibrary library;
    SimulatedClock clock{LocalDateTime{2025, 6, 14, 7, 10, 8, 30, 0}};
    TGLDummyCube& table = scene.Objects().NewChild<TGLDummyCube>();

    Stations() { BuildHourStations(table, library, clock); }
    TGLBaseSceneObject& Station(int hour) { return *table.Children()[hour - 1]; }
};

TEST(HourStations, TwelveStationsEachWithItsNumeralFirstAndTagsOfAlternatingSign) {
    Stations s;
    ASSERT_EQ(s.table.Children().size(), 12u);
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(k);
        TGLBaseSceneObject& station = s.Station(k);
        EXPECT_EQ(station.Tag, k % 2 == 1 ? k : -k);
        EXPECT_NEAR(station.Position.x, 20 * std::sin(k * kPi / 6), 1e-5);
        EXPECT_NEAR(station.Position.y, 20 * std::cos(k * kPi / 6), 1e-5);
        ASSERT_GE(station.Children().size(), 2u) << "the numeral and at least one ornament object";
        const auto* numeral = dynamic_cast<const TGLSpaceText*>(station.Children()[0].get());
        ASSERT_NE(numeral, nullptr);
        EXPECT_EQ(numeral->Name, "N" + std::to_string(k));
        EXPECT_EQ(numeral->Text(), std::to_string(k));
        EXPECT_EQ(numeral->TextHeight(), 5.f);
        EXPECT_EQ(numeral->Extrusion(), 1.f);
        EXPECT_EQ(numeral->Position.z, 0.5f);
        EXPECT_EQ(numeral->FontName(), "Jokerman");
        EXPECT_EQ(numeral->MaterialName(), "MainColor");
        EXPECT_EQ(numeral->OnProgress, nullptr);
    }
    EXPECT_STREQ(s.Station(8).Children()[1]->KindName(), "TGLSphere") << "the small clock's hub";
}

struct SwayCase {
    const char* name;
    double t;
    int hour;
    float x, y, sway;
};

const SwayCase kSwayCases[] = {
    {"12 o'clock at 0 s, out at 22", 0, 12, 0.f, 22.f, -5.f},
    {"1 o'clock at 0 s", 0, 1, 10.5f, 19.052559f, 5.f},
    {"3 o'clock at 0 s, on its point at 21", 0, 3, 21.f, 0.f, 5.f},
    {"6 o'clock at 0 s", 0, 6, 0.f, -22.f, -5.f},
    {"9 o'clock at 0 s", 0, 9, -21.f, 0.f, 5.f},
    {"3 o'clock at pi/2, out at 22", kPi / 2, 3, 22.f, 0.f, 0.f},
    {"12 o'clock at pi/2, back at 21", kPi / 2, 12, 0.f, 21.f, 0.f},
    {"1 o'clock at pi/2", kPi / 2, 1, 11.f, 18.186533f, 0.f},
    {"2 o'clock at pi, in at 20 on Y", kPi, 2, 18.186533f, 10.f, 5.f},
};

TEST(HourStations, SwayAndDriftFollowTheFrameTime) {
    for (const SwayCase& c : kSwayCases) {
        SCOPED_TRACE(c.name);
        Stations s;
        s.scene.Progress(c.t, c.t);
        const TGLBaseSceneObject& station = s.Station(c.hour);
        EXPECT_NEAR(station.Position.x, c.x, 1e-5);
        EXPECT_NEAR(station.Position.y, c.y, 1e-5);
        EXPECT_EQ(station.Position.z, 0.f);
        EXPECT_NEAR(station.TurnAngle(), c.sway, 1e-5);
        EXPECT_NEAR(station.RollAngle(), c.sway, 1e-5);
        EXPECT_NEAR(station.PitchAngle(), c.sway, 1e-5);
    }
}

// Turn, then roll, then pitch, each about the axis the one before left: another order leaves the
// same recorded angles but another pose, off by up to 0.007 in these components.
TEST(HourStations, OneFrameAtZeroTurnsRollsAndPitchesStationOneInThatOrder) {
    Stations s;
    s.scene.Progress(0, 0);
    const TGLBaseSceneObject& station = s.Station(1);
    EXPECT_NEAR(station.Direction.x, 0.079257f, 1e-5f);
    EXPECT_NEAR(station.Direction.y, 0.086824f, 1e-5f);
    EXPECT_NEAR(station.Direction.z, 0.993066f, 1e-5f);
    EXPECT_NEAR(station.Up.x, -0.094090f, 1e-5f);
    EXPECT_NEAR(station.Up.y, 0.992404f, 1e-5f);
    EXPECT_NEAR(station.Up.z, -0.079257f, 1e-5f);
}

TEST(HourStations, NeighboursSwayInOppositeSensesTwelveAndOneIncluded) {
    Stations s;
    s.scene.Progress(0.4, 0.4);
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(k);
        const int next = k % 12 + 1;
        EXPECT_NE(s.Station(k).TurnAngle(), 0.f);
        EXPECT_EQ(s.Station(k).TurnAngle(), -s.Station(next).TurnAngle());
    }
}

// Turn, roll and pitch about moving axes do not cancel over a swing; frame by frame the station must
// still come back to where one frame from rest would put it, at any frame rate and after any time.
TEST(HourStations, AnHourOfFramesLeavesAStationAsOneFrameWould) {
    Stations many;
    Stations one;
    constexpr int kFrames = 60 * 3600;
    for (int i = 1; i <= kFrames; ++i) StationSway(many.Station(1), 1.0 / 60, i / 60.0);
    StationSway(one.Station(1), 3600, 3600);
    EXPECT_NEAR(Dot(many.Station(1).Direction, one.Station(1).Direction), 1.f, 1e-6f);
    EXPECT_NEAR(Dot(many.Station(1).Up, one.Station(1).Up), 1.f, 1e-6f);
    EXPECT_NEAR(Length(many.Station(1).Up), 1.f, 1e-6f);
}

// Positions are functions of the frame time alone: a hundred frames end where one frame puts them.
TEST(HourStations, PositionsAfterAHundredFramesEqualThoseAfterOne) {
    Stations many;
    Stations one;
    constexpr double kEnd = 7.3;
    for (int i = 1; i <= 100; ++i) many.scene.Progress(kEnd / 100, kEnd * i / 100);
    one.scene.Progress(kEnd, kEnd);
    std::vector<const TGLBaseSceneObject*> a, b;
    ForEachObject(many.table, [&](const TGLBaseSceneObject& o) { a.push_back(&o); });
    ForEachObject(one.table, [&](const TGLBaseSceneObject& o) { b.push_back(&o); });
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i]->Position, b[i]->Position);
    }
}

TEST(HourStations, AStationHandlerOnAnotherKindStopsTheWholeAnimation) {
    Stations s;
    TGLCadencer cadencer(s.clock, s.scene);
    std::vector<std::string> errors;
    cadencer.OnError = [&](const std::string& message) { errors.push_back(message); };
    auto& stray = s.scene.Objects().NewChild<TGLCube>();
    stray.Tag = 1;
    stray.OnProgress = StationSway;
    s.clock.SetMonotonicSeconds(1.0);
    cadencer.Progress();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("TGLCube"), std::string::npos) << errors[0];
    EXPECT_FALSE(cadencer.Enabled());
    const Vec3f frozen = s.Station(3).Position;
    s.clock.SetMonotonicSeconds(2.0);
    cadencer.Progress();
    EXPECT_EQ(s.Station(3).Position, frozen);
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace orvalde
