#include "scene/Camera.h"
#include "scene/Primitives.h"
#include "scene/SceneObject.h"
#include "tests/support/SceneWalk.h"
#include "tests/support/VecChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvalde {
namespace {

constexpr float kTol = 1e-4f;

void ExpectVec(Vec3f actual, Vec3f expected, const char* what) {
    SCOPED_TRACE(what);
    ExpectNear(actual, expected, kTol);
}

struct FoldCase {
    const char* name;
    float set;
    float recorded;
};

const FoldCase kFoldCases[] = {
    {"half turn stays positive", 180.f, 180.f},
    {"minus half turn stays negative", -180.f, -180.f},
    {"one and a half turns", 540.f, 180.f},
    {"minus one and a half turns", -540.f, -180.f},
    {"past half turn wraps", 190.f, -170.f},
    {"past minus half turn wraps", -190.f, 170.f},
    {"a whole turn folds to zero", 360.f, 0.f},
    {"small angles stand", 9.135f, 9.135f},
};

TEST(AngleRule, RecordedAnglesFoldIntoHalfTurns) {
    for (const FoldCase& c : kFoldCases) {
        SCOPED_TRACE(c.name);
        TGLScene scene;
        auto& cube = scene.Objects().NewChild<TGLDummyCube>();
        cube.SetTurnAngle(c.set);
        EXPECT_FLOAT_EQ(cube.TurnAngle(), c.recorded);
        cube.SetRollAngle(c.set);
        EXPECT_FLOAT_EQ(cube.RollAngle(), c.recorded);
        cube.SetPitchAngle(c.set);
        EXPECT_FLOAT_EQ(cube.PitchAngle(), c.recorded);
    }
}

TEST(AngleRule, ASettingTurnsByTheChangeFromTheRecordedValue) {
    TGLScene scene;
    auto& object = scene.Objects().NewChild<TGLDummyCube>();
    object.SetTurnAngle(190);  // records -170
    ExpectVec(object.Direction, {float(std::sin(DegreesToRadians(190))), 0, float(std::cos(DegreesToRadians(190)))},
              "190 degrees about up");
    object.SetTurnAngle(210);  // a change of 380 degrees: a further 20
    EXPECT_FLOAT_EQ(object.TurnAngle(), -150.f);
    ExpectVec(object.Direction, {float(std::sin(DegreesToRadians(210))), 0, float(std::cos(DegreesToRadians(210)))},
              "a further 20 degrees");
    ExpectVec(object.Up, {0, 1, 0}, "a turn leaves up alone");
}

TEST(AngleRule, AnEqualValueLeavesTheVectorsBitForBit) {
    TGLScene scene;
    auto& object = scene.Objects().NewChild<TGLDummyCube>();
    object.SetRollAngle(37.3f);
    object.SetTurnAngle(-12.9f);
    const Vec3f direction = object.Direction;
    const Vec3f up = object.Up;
    object.SetRollAngle(37.3f);
    object.SetTurnAngle(-12.9f);
    EXPECT_EQ(object.Direction, direction);
    EXPECT_EQ(object.Up, up);
}

struct OrientationCase {
    const char* name;
    void (*settings)(TGLBaseSceneObject&);
    Vec3f direction;
    Vec3f up;
};

const OrientationCase kOrientationCases[] = {
    {"roll 110 turns up about +Z", [](TGLBaseSceneObject& o) { o.SetRollAngle(110); }, {0, 0, 1},
     {-0.9397f, -0.3420f, 0}},
    {"roll then turn", [](TGLBaseSceneObject& o) { o.SetRollAngle(90); o.SetTurnAngle(90); }, {0, 1, 0}, {-1, 0, 0}},
    {"turn then roll", [](TGLBaseSceneObject& o) { o.SetTurnAngle(90); o.SetRollAngle(90); }, {1, 0, 0}, {0, 0, 1}},
    {"pitch -90 lays the seconds hand", [](TGLBaseSceneObject& o) { o.SetPitchAngle(-90); }, {0, -1, 0}, {0, 0, 1}},
    {"pitch 90 then roll 180 lays the minute hand",
     [](TGLBaseSceneObject& o) { o.SetPitchAngle(90); o.SetRollAngle(180); }, {0, 1, 0}, {0, 0, 1}},
};

TEST(AngleRule, SettingsComposeInTheirOrder) {
    for (const OrientationCase& c : kOrientationCases) {
        SCOPED_TRACE(c.name);
        TGLScene scene;
        auto& object = scene.Objects().NewChild<TGLDummyCube>();
        c.settings(object);
        ExpectVec(object.Direction, c.direction, "direction");
        ExpectVec(object.Up, c.up, "up");
    }
}

TEST(AngleRule, ADecreasingRollTurnsClockwiseSeenFromTheCamera) {
    TGLScene scene;
    auto& object = scene.Objects().NewChild<TGLDummyCube>();
    object.SetRollAngle(-90);
    ExpectVec(object.Up, {1, 0, 0}, "12 o'clock goes to 3 o'clock");
}

TEST(AngleRule, WhileTheLayoutLoadsAnglesAreOnlyRecorded) {
    TGLScene scene;
    scene.BeginLayoutLoading();
    auto& object = scene.Objects().NewChild<TGLDummyCube>();
    object.Direction = {0, -1, 0};
    object.Up = {0, 0, 1};
    object.SetPitchAngle(-90);
    scene.EndLayoutLoading();
    ExpectVec(object.Direction, {0, -1, 0}, "stored direction stands");
    EXPECT_FLOAT_EQ(object.PitchAngle(), -90.f);
    object.SetPitchAngle(0);  // later settings measure from the recorded value
    ExpectVec(object.Direction, {0, 0, 1}, "back to a new object's direction");
    ExpectVec(object.Up, {0, 1, 0}, "back to a new object's up");
}

TEST(ObjectFrame, ComposesThroughParents) {
    TGLScene scene;
    auto& dial = scene.Objects().NewChild<TGLDummyCube>();
    dial.Position = {-8, 8, -2};
    auto& pivot = dial.NewChild<TGLDummyCube>();
    pivot.SetRollAngle(-90);  // 12 o'clock turns to 3 o'clock
    auto& hand = pivot.NewChild<TGLCube>();
    hand.Position = {0, 1, 0.5f};
    hand.Scale = {2, 3, 4};
    const Mat4 world = hand.WorldMatrix();
    ExpectVec(world.TransformPoint({0, 0, 0}), {-7, 8, -1.5f}, "origin");
    ExpectVec(world.TransformPoint({0, 1, 0}), {-4, 8, -1.5f}, "local +Y, stretched by 3, now along +X");
    ExpectVec(world.TransformPoint({1, 0, 0}), {-7, 6, -1.5f}, "local +X, stretched by 2, now along -Y");
    ExpectVec(world.TransformPoint({0, 0, 1}), {-7, 8, 2.5f}, "local +Z, stretched by 4");
}

TEST(SceneTree, NewChildrenAppendInOrderAndProgressRunsLastChildFirst) {
    TGLScene scene;
    std::string order;
    auto& a = scene.Objects().NewChild<TGLDummyCube>();
    a.Name = "a";
    auto& a1 = a.NewChild<TGLDummyCube>();
    a1.Name = "a1";
    auto& a2 = a.NewChild<TGLDummyCube>();
    a2.Name = "a2";
    auto& b = scene.Objects().NewChild<TGLDummyCube>();
    b.Name = "b";
    for (auto* o : {&a, &a1, &a2, &b}) {
        o->OnProgress = [&order](TGLBaseSceneObject& sender, double, double) { order += sender.Name + " "; };
    }
    scene.Progress(0.5, 1.0);
    EXPECT_EQ(order, "b a2 a1 a ");
    ASSERT_EQ(a.Children().size(), 2u);
    EXPECT_EQ(a.Children()[1].get(), &a2);
    EXPECT_EQ(FindObject(scene, "a2"), &a2);
}

struct ProjectionCase {
    const char* name;
    int width;
    int height;
    float focal;
    double nearPlane;
    double halfWidth;
    double halfHeight;
};

const ProjectionCase kProjectionCases[] = {
    {"full HD at width / 3", 1920, 1080, 640.f, 64.0 / 25.4, 0.5, 1080.0 / 3840.0},
    {"the stored 800 x 600 view", 800, 600, 300.f, 300.0 * 192.0 / (800 * 25.4), 0.5, 0.375},
    {"portrait window", 600, 800, 200.f, 200.0 * 192.0 / (800 * 25.4), 0.375, 0.5},
};

TEST(Projection, NearPlaneSpansAndFarPlane) {
    for (const ProjectionCase& c : kProjectionCases) {
        SCOPED_TRACE(c.name);
        const Frustum f = ProjectionFor(c.width, c.height, c.focal, 5000.f);
        EXPECT_NEAR(f.nearPlane, c.nearPlane, 1e-9);
        EXPECT_NEAR(f.right, c.halfWidth, 1e-12);
        EXPECT_NEAR(f.left, -c.halfWidth, 1e-12);
        EXPECT_NEAR(f.top, c.halfHeight, 1e-12);
        EXPECT_NEAR(f.farPlane, f.nearPlane + 5000.0, 1e-9);
    }
}

TEST(Projection, HorizontalViewAngleAtAThirdOfTheWidthIsTheSameOnEveryScreen) {
    for (int width : {800, 1024, 1920, 3840}) {
        SCOPED_TRACE(width);
        const Frustum f = ProjectionFor(width, width * 9 / 16, float(width) / 3.f, 5000.f);
        EXPECT_NEAR(std::atan(f.right / f.nearPlane), std::atan(0.1984375), 1e-6);
    }
}

TEST(Camera, FocalLengthOfZeroOrLessBecomesOne) {
    TGLScene scene;
    auto& camera = scene.Objects().NewChild<TGLCamera>();
    camera.SetFocalLength(0.f);
    EXPECT_EQ(camera.FocalLength(), 1.f);
    camera.SetFocalLength(341.33f);
    EXPECT_EQ(camera.FocalLength(), 341.33f);
}

}  // namespace
}  // namespace orvalde
