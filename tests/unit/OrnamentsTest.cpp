#include "platform/SystemClock.h"
#include "scene/Ornaments.h"
#include "scene/Primitives.h"
#include "scene/SpaceText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace orvalde {
namespace {

// One value a handler sets: child index of the station, what ('x', 'y', 'z' position; 'p', 't', 'r'
// recorded pitch, turn, roll), and the worked value.
struct Expect {
    int child;
    char what;
    double value;
};

struct KindCase {
    const char* name;
    int hour;
    double t;
    std::vector<Expect> expected;
};

double Read(const TGLBaseSceneObject& o, char what) {
    switch (what) {
        case 'x': return o.Position.x;
        case 'y': return o.Position.y;
        case 'z': return o.Position.z;
        case 'p': return o.PitchAngle();
        case 't': return o.TurnAngle();
        default: return o.RollAngle();
    }
}

// Values worked out by hand from each kind's formulas, with a = 5t; angles are the recorded ones, folded into [-180, 180].
const KindCase kKindCases[] = {
    {"TiltingRings at 0 s", 1, 0.0, {{0, 'y', -0.5}, {1, 'y', 0.5}, {2, 'y', 1.5}, {0, 'p', 90}, {1, 'p', 90}, {2, 'p', 90}}},
    {"CirclingBeads at 0 s", 2, 0.0, {{0, 'x', 0.25}, {0, 'y', 0.5}, {0, 'z', 1}, {1, 'x', -0.8}, {1, 'y', -1}, {1, 'z', 1}, {2, 'x', 0.8}, {2, 'y', -1}, {2, 'z', 0}, {3, 'x', -0.2}, {3, 'y', 1.844444}, {3, 'z', 0}}},
    {"SwingingStars at 0 s", 3, 0.0, {{0, 'x', 0.8}, {0, 'r', -120}, {1, 'x', 2.7}, {1, 'r', -150}, {2, 'x', 1.95}, {2, 'r', -160}}},
    {"SlidingBlock at 0 s", 4, 0.0, {{0, 'x', -1.110345}, {0, 'y', 3.1}, {0, 'r', -20}}},
    {"CounterSpinners at 0 s", 5, 0.0, {{0, 't', 0}, {1, 't', 0}, {0, 'p', 90}, {1, 'p', 90}}},
    {"RingChain at 0 s", 6, 0.0, {{0, 'p', 155}, {1, 'p', 0}, {1, 't', 0}, {2, 'p', 120}, {3, 't', 155}, {4, 'p', 60}, {5, 'p', 155}}},
    {"Gyroscope at 0 s", 7, 0.0, {{0, 'p', 0}, {1, 't', 0}, {1, 'r', 0}}},
    {"MiniClock at 0 s", 8, 0.0, {{1, 'r', 0}, {2, 'r', 0}, {3, 'r', 0}}},
    {"OrbitingPair at 0 s", 9, 0.0, {{0, 'x', 2.45}, {0, 'y', 0.8}, {0, 'z', 0}, {1, 'x', -1.15}, {1, 'y', 0.8}, {1, 'z', -2}}},
    {"DrumCarousel at 0 s", 10, 0.0, {{0, 'x', 3.7}, {0, 'y', 0.1}, {0, 'p', 110}, {3, 'x', 3.7}, {3, 'y', 0.1}, {3, 'p', 110}, {5, 'x', 3.7}, {5, 'y', 0.1}, {5, 'p', 110}}},
    {"SeesawPair at 0 s", 11, 0.0, {{0, 'x', -0.2}, {0, 'y', 1}, {0, 'z', 0}, {1, 'x', 0.3}, {1, 'y', -2}, {1, 'z', 0}}},
    {"PistonRow at 0 s", 12, 0.0, {{0, 'z', 0.5}, {1, 'z', 0.5}, {2, 'z', 0.5}}},
    {"TiltingRings at 1 s", 1, 1.0, {{0, 'y', -0.9596977}, {1, 'y', -0.9161468}, {2, 'y', -0.4899925}, {0, 'p', 115.2441}, {1, 'p', 117.2789}, {2, 'p', 94.2336}}},
    {"CirclingBeads at 1 s", 2, 1.0, {{0, 'x', 1.208924}, {0, 'y', -0.4589243}, {0, 'z', 0.2836622}, {1, 'x', -1.758924}, {1, 'y', -1}, {1, 'z', 0.2836622}, {2, 'x', 0.8}, {2, 'y', -1.716338}, {2, 'z', -1.054817}, {3, 'x', -0.2}, {3, 'y', 2.24241}, {3, 'z', -0.9589243}}},
    {"SwingingStars at 1 s", 3, 1.0, {{0, 'x', 0.8}, {0, 'r', -141.4901}, {1, 'x', 1.983662}, {1, 'r', -178.7677}, {2, 'x', 0.9910757}, {2, 'r', 178.5099}}},
    {"SlidingBlock at 1 s", 4, 1.0, {{0, 'x', -1.604371}, {0, 'y', 1.667324}, {0, 'r', -20}}},
    {"CounterSpinners at 1 s", 5, 1.0, {{0, 't', 100}, {1, 't', -100}, {0, 'p', 90}, {1, 'p', 90}}},
    {"RingChain at 1 s", 6, 1.0, {{0, 'p', 172.9084}, {1, 'p', 0}, {1, 't', 0}, {2, 'p', 98.50986}, {3, 't', 172.9084}, {4, 'p', 81.49014}, {5, 'p', 172.9084}}},
    {"Gyroscope at 1 s", 7, 1.0, {{0, 'p', 100}, {1, 't', 100}, {1, 'r', 100}}},
    {"MiniClock at 1 s", 8, 1.0, {{1, 'r', -6}, {2, 'r', -0.1}, {3, 'r', -0.008333334}}},
    {"OrbitingPair at 1 s", 9, 1.0, {{0, 'x', 1.518761}, {0, 'y', 0.8}, {0, 'z', -1.917849}, {1, 'x', 0.09660156}, {1, 'y', 0.8}, {1, 'z', -0.5673244}}},
    {"DrumCarousel at 1 s", 10, 1.0, {{0, 'x', 3.339058}, {0, 'y', 1.682246}, {0, 'p', 95.67324}, {1, 'x', 2.364798}, {1, 'y', 2.788577}, {2, 'x', 1.070263}, {2, 'y', 3.086224}, {3, 'x', -0.1551702}, {3, 'y', 2.48566}, {4, 'x', -0.9429107}, {4, 'y', 1.167526}, {5, 'x', -1.056018}, {5, 'y', -0.4717039}, {5, 'p', 95.67324}}},
    {"SeesawPair at 1 s", 11, 1.0, {{0, 'x', -0.9163378}, {0, 'y', 0.3104535}, {0, 'z', -0.9589243}, {1, 'x', 1.016338}, {1, 'y', -1.310453}, {1, 'z', -0.9589243}}},
    {"PistonRow at 1 s", 12, 1.0, {{0, 'z', -0.2163378}, {1, 'z', -1.301144}, {2, 'z', -0.5957235}}},
};

void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

class OrnamentKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(OrnamentKinds, OneFrameSetsTheWorkedValues) {
    const KindCase& c = GetParam();
    TGLScene scene;
    TGLMaterialLibrary library;
    SimulatedClock clock(LocalDateTime{2025, 6, 14, 7, 0, 0, 0, 0});
    auto& station = scene.Objects().NewChild<TGLDummyCube>();
    BuildOrnament(station, c.hour, library, clock);
    scene.Progress(c.t, c.t);
    for (const Expect& e : c.expected) {
        SCOPED_TRACE(std::string("child ") + std::to_string(e.child) + " " + e.what);
        ASSERT_LT(size_t(e.child), station.Children().size());
        const bool angle = e.what == 'p' || e.what == 't' || e.what == 'r';
        EXPECT_NEAR(Read(*station.Children()[e.child], e.what), e.value, angle ? 1e-4 : 2e-5);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, OrnamentKinds, ::testing::ValuesIn(kKindCases),
                         [](const ::testing::TestParamInfo<KindCase>& row) {
                             std::string name = row.param.name;
                             for (char& ch : name) if (ch == ' ') ch = '_';
                             return name;
                         });

TEST(Ornaments, EachHourBuildsItsObjectsInTheBronzeAndNothingOutsideTheTwelve) {
    struct Count { int hour; size_t children; const char* firstKind; };
    const Count counts[] = {{1, 3, "TGLTorus"},    {2, 4, "TGLSphere"},   {3, 3, "TGLSpaceText"}, {4, 1, "TGLCube"},
                            {5, 2, "TGLCylinder"}, {6, 6, "TGLSphere"},   {7, 2, "TGLTorus"},     {8, 4, "TGLSphere"},
                            {9, 2, "TGLSphere"},   {10, 6, "TGLCylinder"}, {11, 2, "TGLSphere"},  {12, 3, "TGLCylinder"},
                            {0, 0, ""},            {13, 0, ""}};
    SimulatedClock clock(LocalDateTime{2025, 6, 14, 7, 0, 0, 0, 0});
    for (const Count& c : counts) {
        SCOPED_TRACE(c.hour);
        TGLScene scene;
        TGLMaterialLibrary library;
        auto& station = scene.Objects().NewChild<TGLDummyCube>();
        BuildOrnament(station, c.hour, library, clock);
        EXPECT_EQ(station.Children().size(), c.children);
        if (c.children == 0) continue;
        EXPECT_STREQ(station.Children()[0]->KindName(), c.firstKind);
        for (const auto& part : station.Children()) EXPECT_EQ(part->MaterialName(), "MainColor");
    }
}

TEST(Ornaments, SizesSetAfterCreationReachTheirShapes) {
    TGLScene scene;
    TGLMaterialLibrary library;
    SimulatedClock clock(LocalDateTime{2025, 6, 14, 7, 0, 0, 0, 0});
    auto& station = scene.Objects().NewChild<TGLDummyCube>();
    BuildOrnament(station, 1, library, clock);
    auto& ring = dynamic_cast<TGLTorus&>(*station.Children()[2]);
    EXPECT_FLOAT_EQ(ring.MajorRadius(), 1.1f);
    EXPECT_FLOAT_EQ(ring.MinorRadius(), 0.2f);
    float reach = 0;
    for (const MeshVertex& v : ring.Geometry()->vertices) reach = std::max(reach, v.position.x);
    EXPECT_NEAR(reach, 1.3f, 1e-5f) << "the ring reaches major plus minor radius";
}

// The outer ring turns 100 degrees about its up axis, then rolls 100 about the direction that left:
// rolled first, it would face (-0.171, 0.970, -0.174) instead.
TEST(Ornaments, TheGyroscopesOuterRingTurnsThenRollsAtOneSecond) {
    TGLScene scene;
    TGLMaterialLibrary library;
    SimulatedClock clock(LocalDateTime{2025, 6, 14, 7, 0, 0, 0, 0});
    auto& station = scene.Objects().NewChild<TGLDummyCube>();
    BuildOrnament(station, 7, library, clock);
    scene.Progress(1, 1);
    const TGLBaseSceneObject& ring = *station.Children()[1];
    EXPECT_NEAR(ring.Direction.x, 0.984808f, 1e-5f);
    EXPECT_NEAR(ring.Direction.y, 0.f, 1e-5f);
    EXPECT_NEAR(ring.Direction.z, -0.173648f, 1e-5f);
    EXPECT_NEAR(ring.Up.x, 0.171010f, 1e-5f);
    EXPECT_NEAR(ring.Up.y, -0.173648f, 1e-5f);
    EXPECT_NEAR(ring.Up.z, 0.969846f, 1e-5f);
}

// One value construction sets: the object (a path of child indices from the station), the property and
// its value, as the ornaments' drawings give them, before any frame.
struct Built {
    const char* object;
    int hour;
    std::vector<int> path;
    const char* property;
    double value;
};

const Built kBuilt[] = {
    {"tilting ring 1", 1, {0}, "MajorRadius", 0.7}, {"tilting ring 1", 1, {0}, "MinorRadius", 0.13333334},
    {"tilting ring 3", 1, {2}, "MajorRadius", 1.1}, {"tilting ring 3", 1, {2}, "MinorRadius", 0.2},
    {"bead 4", 2, {3}, "Radius", 0.3}, {"bead 4", 2, {3}, "Tag", 4},
    {"star 1", 3, {0}, "X", 0.8}, {"star 1", 3, {0}, "Y", -2}, {"star 1", 3, {0}, "Z", 0.5},
    {"star 1", 3, {0}, "TextHeight", 5}, {"star 1", 3, {0}, "Extrusion", 1},
    {"star 2", 3, {1}, "X", 0}, {"star 2", 3, {1}, "Y", -4}, {"star 3", 3, {2}, "Y", -5.85},
    {"star 3", 3, {2}, "TextHeight", 3},
    {"sliding block", 4, {0}, "CubeWidth", 0.4}, {"sliding block", 4, {0}, "CubeHeight", 1},
    {"sliding block", 4, {0}, "CubeDepth", 1}, {"sliding block", 4, {0}, "Roll", -20}, {"sliding block", 4, {0}, "Tag", 0},
    {"spinner 1", 5, {0}, "X", -0.4}, {"spinner 1", 5, {0}, "Y", -0.95}, {"spinner 2", 5, {1}, "X", 0.3},
    {"spinner 2", 5, {1}, "Y", 1.2}, {"spinner 2", 5, {1}, "TopRadius", 0.1}, {"spinner 2", 5, {1}, "BottomRadius", 0.6},
    {"spinner 2", 5, {1}, "Slices", 3}, {"spinner 2", 5, {1}, "Height", 1}, {"spinner 2", 5, {1}, "Pitch", 90},
    {"chain sphere", 6, {0}, "X", 3.95}, {"chain sphere", 6, {0}, "Y", 2.1}, {"chain sphere", 6, {0}, "Radius", 0.8},
    {"chain sphere", 6, {0}, "Tag", 5}, {"chain torus 1", 6, {1}, "X", 0.9}, {"chain torus 5", 6, {5}, "X", 3.3},
    {"chain torus 5", 6, {5}, "Y", 2.1}, {"chain torus 5", 6, {5}, "MajorRadius", 0.4},
    {"chain torus 5", 6, {5}, "MinorRadius", 0.1},
    {"inner gyroscope ring", 7, {0}, "X", -0.885}, {"inner gyroscope ring", 7, {0}, "Y", 0.4},
    {"inner gyroscope ring", 7, {0}, "MajorRadius", 0.7}, {"outer gyroscope ring", 7, {1}, "MajorRadius", 0.90833336},
    {"outer gyroscope ring", 7, {1}, "MinorRadius", 0.1},
    {"mini clock hub", 8, {0}, "X", -0.15}, {"mini clock hub", 8, {0}, "Y", -0.85}, {"mini clock hub", 8, {0}, "Z", 0.7},
    {"mini clock hub", 8, {0}, "Radius", 0.2},
    {"second pivot", 8, {1}, "X", -0.15}, {"second pivot", 8, {1}, "Y", -0.85}, {"second pivot", 8, {1}, "Z", 0.6},
    {"second hand", 8, {1, 0, 0}, "CubeHeight", 2}, {"second hand", 8, {1, 0, 0}, "CubeWidth", 0.15},
    {"second hand", 8, {1, 0, 0}, "CubeDepth", 0.1}, {"second hand", 8, {1, 0, 0}, "Y", 1.0},
    {"second hand", 8, {1, 0, 0}, "Z", 0.2},
    {"minute hand", 8, {2, 0, 0}, "CubeHeight", 1.8}, {"minute hand", 8, {2, 0, 0}, "CubeWidth", 0.2},
    {"minute hand", 8, {2, 0, 0}, "Y", 0.9}, {"minute hand", 8, {2, 0, 0}, "Z", 0.1},
    {"hour hand", 8, {3, 0, 0}, "CubeHeight", 1.5}, {"hour hand", 8, {3, 0, 0}, "Y", 0.725},
    {"hour hand", 8, {3, 0, 0}, "Z", 0}, {"hour pivot", 8, {3}, "Tag", 3},
    {"orbiting sphere 2", 9, {1}, "Y", 0.8}, {"orbiting sphere 2", 9, {1}, "Radius", 0.7},
    {"orbiting sphere 2", 9, {1}, "Tag", 2},
    {"drum 6", 10, {5}, "Height", 1}, {"drum 6", 10, {5}, "TopRadius", 0.4}, {"drum 6", 10, {5}, "BottomRadius", 0.4},
    {"drum 6", 10, {5}, "Tag", 6},
    {"seesaw sphere 0", 11, {0}, "Radius", 0.4}, {"seesaw sphere 1", 11, {1}, "Tag", 1},
    {"piston 1", 12, {0}, "X", 1.9}, {"piston 1", 12, {0}, "Y", 0.7}, {"piston 1", 12, {0}, "TopRadius", 0.3},
    {"piston 1", 12, {0}, "Height", 2}, {"piston 1", 12, {0}, "Pitch", 90},
    {"piston 2", 12, {1}, "X", 2.08}, {"piston 2", 12, {1}, "Y", 1.35}, {"piston 2", 12, {1}, "BottomRadius", 0.25},
    {"piston 3", 12, {2}, "X", 1.45}, {"piston 3", 12, {2}, "Y", 0.2}, {"piston 3", 12, {2}, "Tag", 3},
};

// The property's value, or NaN where the object has no such property.
double BuiltValue(const TGLBaseSceneObject& o, const std::string& property) {
    const auto* cube = dynamic_cast<const TGLCube*>(&o);
    const auto* sphere = dynamic_cast<const TGLSphere*>(&o);
    const auto* cylinder = dynamic_cast<const TGLCylinder*>(&o);
    const auto* torus = dynamic_cast<const TGLTorus*>(&o);
    const auto* text = dynamic_cast<const TGLSpaceText*>(&o);
    if (property == "X") return o.Position.x;
    if (property == "Y") return o.Position.y;
    if (property == "Z") return o.Position.z;
    if (property == "Pitch") return o.PitchAngle();
    if (property == "Roll") return o.RollAngle();
    if (property == "Tag") return o.Tag;
    if (cube && property == "CubeWidth") return cube->CubeWidth();
    if (cube && property == "CubeHeight") return cube->CubeHeight();
    if (cube && property == "CubeDepth") return cube->CubeDepth();
    if (sphere && property == "Radius") return sphere->Radius();
    if (cylinder && property == "TopRadius") return cylinder->TopRadius();
    if (cylinder && property == "BottomRadius") return cylinder->BottomRadius();
    if (cylinder && property == "Height") return cylinder->Height();
    if (cylinder && property == "Slices") return cylinder->Slices();
    if (torus && property == "MajorRadius") return torus->MajorRadius();
    if (torus && property == "MinorRadius") return torus->MinorRadius();
    if (text && property == "TextHeight") return text->TextHeight();
    if (text && property == "Extrusion") return text->Extrusion();
    return std::nan("");
}

TEST(Ornaments, ConstructionPutsEachPartWhereItsDrawingSays) {
    SimulatedClock clock(LocalDateTime{2025, 6, 14, 7, 0, 0, 0, 0});
    for (const Built& b : kBuilt) {
        SCOPED_TRACE(std::string(b.object) + " " + b.property);
        TGLScene scene;
        TGLMaterialLibrary library;
        auto& station = scene.Objects().NewChild<TGLDummyCube>();
        BuildOrnament(station, b.hour, library, clock);
        const TGLBaseSceneObject* o = &station;
        for (const int child : b.path) {
            ASSERT_LT(size_t(child), o->Children().size());
            o = o->Children()[child].get();
        }
        EXPECT_NEAR(BuiltValue(*o, b.property), b.value, 1e-6);
    }
}

// The outer gyroscope ring tumbles through two angles at once, settings no frame ever repeats: over an
// hour at 60 frames a second its axes stay unit length and square to each other.
TEST(Ornaments, AnHourOfGyroscopeFramesKeepsItsAxesUnitAndSquare) {
    TGLScene scene;
    auto& ring = scene.Objects().NewChild<TGLTorus>();
    ring.Tag = 1;
    for (int i = 1; i <= 60 * 3600; ++i) GyroscopeProgress(ring, 1.0 / 60, i / 60.0);
    EXPECT_NEAR(Length(ring.Up), 1.f, 1e-6f);
    EXPECT_NEAR(Length(ring.Direction), 1.f, 1e-6f);
    EXPECT_NEAR(Dot(ring.Up, ring.Direction), 0.f, 1e-5f);
}

// Each hand reads the clock once, as its offset is set; this clock moves on a second at every reading.
class SteppingClock final : public Clock {
public:
    explicit SteppingClock(LocalDateTime start, bool step) : now_(start), step_(step) {}
    LocalDateTime Now() const override {
        const LocalDateTime reading = now_;
        if (step_) now_ = AddSeconds(now_, 1);
        return reading;
    }
    double MonotonicSeconds() const override { return 0; }

private:
    mutable LocalDateTime now_;
    bool step_;
};

struct OffsetCase {
    const char* name;
    int hour, minute, second;
    bool stepping;
    const char* locale;
    float secondRoll, minuteRoll, hourRoll;  // recorded, folded into [-180, 180]
};

const OffsetCase kOffsetCases[] = {
    {"10:08:30", 10, 8, 30, false, nullptr, -180.f, -49.8f, 57.51f},             // hour -302.49
    {"15:45:00 reads 3:45 on the hour hand", 15, 45, 0, false, nullptr, 0.f, 90.f, -103.5f},  // minute -270
    {"00:30:00 reads 12:30", 0, 30, 0, false, nullptr, 0.f, -180.f, -9.f},        // hour -369
    {"a locale with AM and PM builds the same", 15, 45, 0, false, "en_US.UTF-8", 0.f, 90.f, -103.5f},
    {"one reading per hand, in hand order", 10, 8, 59, true, nullptr, -354.f + 360.f, -54.f, 57.297f},  // hour reads 10:09:01
};

TEST(MiniClock, EachHandsOffsetComesFromItsOwnReadingOfTheTime) {
    for (const OffsetCase& c : kOffsetCases) {
        SCOPED_TRACE(c.name);
        const std::string previous = std::setlocale(LC_ALL, nullptr);
        if (c.locale && !std::setlocale(LC_ALL, c.locale)) std::setlocale(LC_ALL, "C");  // C also names AM and PM
        TGLScene scene;
        TGLMaterialLibrary library;
        SteppingClock clock(LocalDateTime{2025, 6, 14, 7, c.hour, c.minute, c.second, 0}, c.stepping);
        auto& station = scene.Objects().NewChild<TGLDummyCube>();
        BuildOrnament(station, 8, library, clock);
        std::setlocale(LC_ALL, previous.c_str());
        const float expected[] = {c.secondRoll, c.minuteRoll, c.hourRoll};
        for (int h = 1; h <= 3; ++h) {
            SCOPED_TRACE(h);
            const TGLBaseSceneObject& pivot = *station.Children()[h];
            EXPECT_EQ(pivot.Tag, h);
            const TGLBaseSceneObject& offset = *pivot.Children()[0];
            EXPECT_NEAR(offset.RollAngle(), expected[h - 1], 1e-3f);
            EXPECT_EQ(offset.Children()[0]->MaterialName(), "LStrelki");
        }
    }
}

}  // namespace
}  // namespace orvalde
