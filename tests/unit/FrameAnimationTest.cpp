#include "motion/FrameAnimation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvalde {
namespace {

struct Clockwork {
    TGLScene scene;
    TGLMaterialLibrary library;
    StaticScene s = BuildStaticLayout(scene, library, {});
    TClockDate date{2025, 6, 14, 7};  // moon age 17: the discs roll to -192
};

struct PivotCase {
    const char* name;
    double t;
    float ss, mm, hh;       // recorded rolls
    float dayTurn;          // the discs' sway
};

const PivotCase kPivotCases[] = {
    {"start", 0, 0.f, 0.f, 0.f, 5.f},
    {"90 s: one and a half turns of the seconds", 90, -180.f, -9.f, -0.75f, -2.2403681f},
    {"pi s: the sway at its other end", kPi, -18.849556f, -0.31415927f, -0.026179939f, -5.f},
    {"an hour and half a second, unreduced", 3600.5, -3.f, -0.05f, -30.004167f, 4.8627824f},
};

TEST(FrameAnimation, PivotsRollByFrameTimeAndTheMoonDiscsSway) {
    for (const PivotCase& c : kPivotCases) {
        SCOPED_TRACE(c.name);
        Clockwork w;
        GLCadencer1Progress(w.s, w.date, c.t);
        EXPECT_NEAR(w.s.ss->RollAngle(), c.ss, 1e-4);
        EXPECT_NEAR(w.s.mm->RollAngle(), c.mm, 1e-4);
        EXPECT_NEAR(w.s.hh->RollAngle(), c.hh, 1e-5);
        EXPECT_FLOAT_EQ(w.s.Day->RollAngle(), 168.f) << "-192 folded";
        EXPECT_NEAR(w.s.Day->TurnAngle(), c.dayTurn, 1e-5);
    }
}

TEST(FrameAnimation, At90SecondsTheHandsPointWhereTheirAnglesSay) {
    Clockwork w;
    GLCadencer1Progress(w.s, w.date, 90);
    EXPECT_NEAR(w.s.ss->Up.y, -1.f, 1e-6f) << "the seconds pivot points to 6";
    EXPECT_NEAR(w.s.mm->Up.x, 0.15643447f, 1e-6f) << "9 degrees clockwise";
    EXPECT_NEAR(w.s.hh->Up.x, 0.013089596f, 1e-6f) << "0.75 degrees clockwise";
}

// A hand's angle grows without bound; after an hour of frames at 60 a second the pivots must still
// point exactly where their angle says, with unit vectors.
TEST(FrameAnimation, AnHourOfFramesKeepsTheHandsTrueAndTheirVectorsUnit) {
    Clockwork many;
    Clockwork one;
    for (int i = 1; i <= 60 * 3600; ++i) GLCadencer1Progress(many.s, many.date, i / 60.0);
    GLCadencer1Progress(one.s, one.date, 3600);
    for (auto pivot : {&StaticScene::ss, &StaticScene::mm, &StaticScene::hh, &StaticScene::Day}) {
        const TGLBaseSceneObject& a = *(many.s.*pivot);
        const TGLBaseSceneObject& b = *(one.s.*pivot);
        SCOPED_TRACE(a.Name);
        EXPECT_NEAR(Length(a.Up), 1.f, 1e-6f);
        EXPECT_NEAR(Length(a.Direction), 1.f, 1e-6f);
        EXPECT_NEAR(Dot(a.Up, a.Direction), 0.f, 1e-6f);
        EXPECT_NEAR(Dot(a.Up, b.Up), 1.f, 1e-6f) << "within a tenth of a degree";
        EXPECT_NEAR(Dot(a.Direction, b.Direction), 1.f, 1e-6f);
    }
}

}  // namespace
}  // namespace orvalde
