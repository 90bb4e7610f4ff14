// Dragging orbits the camera around the clock, the wheel zooms, and a resize matches view and background.
#include "app/Form1.h"
#include "app/ManualSecondTimer.h"
#include "motion/CameraOrbit.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/VecChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvalde {
namespace {

class CameraInput : public ::testing::Test {
protected:
    TGLCamera& Camera() { return *form.Scene.Camera; }

    FakePlatform platform{{}};
    ManualSecondTimer timer;
    TForm1 form{platform, timer, {}};
};

// One pointer event as the viewer reports it.
struct Pointer {
    bool press;
    TShiftState shift;
    int x;
    int y;
};
Pointer Down(int x, int y) { return {true, ssLeft, x, y}; }
Pointer Move(TShiftState shift, int x, int y) { return {false, shift, x, y}; }

TEST_F(CameraInput, LeftDragOrbitsTheCameraADegreeAPixelAndOtherMovesOnlyRememberThePointer) {
    struct Case {
        const char* name;
        std::vector<Pointer> events;
        Vec3f camera;
        int lastX;
        int lastY;
    };
    const Case cases[] = {
        {"90 pixels up stops 0.025 radians short of straight below", {Down(100, 300), Move(ssLeft, 100, 210)},
         {0.f, -199.9375f, 4.9995f}, 100, 210},
        {"further up changes nothing", {Down(0, 300), Move(ssLeft, 0, 210), Move(ssLeft, 0, 100)},
         {0.f, -199.9375f, 4.9995f}, 0, 100},
        {"down again raises it from there", {Down(0, 300), Move(ssLeft, 0, 100), Move(ssLeft, 0, 130)},
         {0.f, -170.6512f, 104.2984f}, 0, 130},
        {"90 pixels right: the clock seen from its left side", {Down(10, 10), Move(ssLeft, 100, 10)},
         {-200.f, 0.f, 0.f}, 100, 10},
        {"360 pixels right: back at the start", {Down(0, 50), Move(ssLeft, 180, 50), Move(ssLeft, 360, 50)},
         {0.f, 0.f, 200.f}, 360, 50},
        {"a first move without a press measures from the top-left corner", {Move(ssLeft, 90, 0)},
         {-200.f, 0.f, 0.f}, 90, 0},
        {"left and right held together still orbits", {Down(0, 0), Move(ssLeft | ssRight | ssCtrl, 90, 0)},
         {-200.f, 0.f, 0.f}, 90, 0},
        {"no button, the right or the middle button only remember the position",
         {Down(5, 5), Move(0, 50, 60), Move(ssRight, 140, 20), Move(ssMiddle | ssShift, 300, 310)},
         {0.f, 0.f, 200.f}, 300, 310},
        {"a drag after a plain move starts where the plain move left off", {Move(0, 300, 300), Move(ssLeft, 390, 300)},
         {-200.f, 0.f, 0.f}, 390, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm1 fresh(platform, timer, {});
        for (const Pointer& p : c.events) {
            if (p.press) {
                fresh.GLSceneViewer1MouseDown(mbLeft, p.shift, p.x, p.y);
            } else {
                fresh.GLSceneViewer1MouseMove(p.shift, p.x, p.y);
            }
        }
        ExpectNear(fresh.Scene.Camera->Position, c.camera, 2e-3f);
        EXPECT_EQ(fresh.LastMouseX, c.lastX);
        EXPECT_EQ(fresh.LastMouseY, c.lastY);
        EXPECT_EQ(fresh.Scene.Camera->Up, (Vec3f{0.f, 1.f, 0.f})) << "the camera never rolls";
    }
}

TEST_F(CameraInput, AnyButtonPressRemembersThePointerWithoutMovingTheCamera) {
    form.GLSceneViewer1MouseDown(mbRight, ssRight, 17, -4);
    form.GLSceneViewer1MouseDown(mbMiddle, ssMiddle, 640, 480);
    EXPECT_EQ(form.LastMouseX, 640);
    EXPECT_EQ(form.LastMouseY, 480);
    EXPECT_EQ(Camera().Position, (Vec3f{0.f, 0.f, 200.f}));
}

TEST_F(CameraInput, DragsKeepTheDistanceToTheClock) {
    const int path[][2] = {{37, -80}, {-250, 33}, {12, 170}, {400, -5}, {-3, -300}, {77, 77}};
    form.GLSceneViewer1MouseDown(mbLeft, ssLeft, 0, 0);
    for (const auto& to : path) {
        form.GLSceneViewer1MouseMove(ssLeft, to[0], to[1]);
        EXPECT_NEAR(Length(Camera().Position), 200.f, 2e-3f);
    }
    EXPECT_NE(Camera().Position, (Vec3f{0.f, 0.f, 200.f}));
}

TEST_F(CameraInput, WheelScalesTheDistanceByOnePointOnePerNotch) {
    struct Case {
        const char* name;
        std::vector<int> deltas;
        float distance;
    };
    const Case cases[] = {
        {"one notch away from the user", {120}, 220.f},
        {"one notch toward the user", {-120}, 181.8182f},
        {"one notch out and one back", {120, -120}, 200.f},
        {"ten notches out", std::vector<int>(10, 120), 518.7485f},
        {"half a notch gives half a step", {60}, 209.7618f},
        {"no movement", {0}, 200.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm1 fresh(platform, timer, {});
        for (int delta : c.deltas) fresh.FormMouseWheel(0, delta);
        ExpectNear(fresh.Scene.Camera->Position, {0.f, 0.f, c.distance}, 2e-3f);
    }
}

// Zooming without bounds would, past what a float holds, put the camera on the clock's centre or at
// infinity, where no view can be built and no later zoom brings it back.
TEST_F(CameraInput, ZoomingFarBeyondFloatRangeLeavesAUsableCamera) {
    for (int i = 0; i < 3000; ++i) form.FormMouseWheel(0, -120);
    const float near = Camera().Position.z;
    EXPECT_GT(near, 0.f);
    EXPECT_LT(near, 1e-15f);
    EXPECT_GT(near * near, 0.f) << "its square still holds, so a view can be built";
    form.GLSceneViewer1MouseMove(ssLeft, 45, 0);
    EXPECT_TRUE(std::isfinite(Camera().Position.x) && std::isfinite(Camera().Position.z));
    EXPECT_GT(Length(Camera().Position), 0.f);

    for (int i = 0; i < 6000; ++i) form.FormMouseWheel(0, 120);
    const float far = Length(Camera().Position);
    EXPECT_TRUE(std::isfinite(far));
    EXPECT_GT(far, 1e15f);
    form.FormMouseWheel(0, -120);
    EXPECT_LT(Length(Camera().Position), far) << "the camera still zooms back in";
}

TEST_F(CameraInput, ResizeSetsFocalLengthAndStretchesTheBackgroundOverTheWindow) {
    struct Case {
        int width;
        int height;
        float focal;
        Vec3f spritePosition;
    };
    const Case cases[] = {
        {1024, 768, 341.3333f, {512.f, 384.f, 0.f}},
        {1281, 721, 427.f, {640.5f, 360.5f, 0.f}},
        {0, 0, 1.f, {0.f, 0.f, 0.f}},  // a focal length of 0 becomes 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        form.FormResize(c.width, c.height);
        EXPECT_NEAR(Camera().FocalLength(), c.focal, 1e-3f);
        EXPECT_EQ(form.Scene.MyFon->Width, float(c.width));
        EXPECT_EQ(form.Scene.MyFon->Height, float(c.height));
        EXPECT_EQ(form.Scene.MyFon->Position, c.spritePosition);
    }
}

TEST(CameraOrbit, OrbitsAndScalesAboutWhereverTheTargetStands) {
    const Vec3f target{10.f, -5.f, 3.f};
    ExpectNear(OrbitTarget({10.f, -5.f, 53.f}, target, {0.f, 1.f, 0.f}, 0.f, -90.f), {-40.f, -5.f, 3.f}, 1e-4f);
    ExpectNear(OrbitTarget({10.f, -5.f, 53.f}, target, {0.f, 1.f, 0.f}, -90.f, 0.f), {10.f, 44.9844f, 4.2499f}, 1e-3f);
    ExpectNear(ScaleTargetDistance({10.f, -5.f, 53.f}, target, 2.f), {10.f, -5.f, 103.f}, 1e-4f);
    // A camera on its target has no direction to move along: it stays.
    EXPECT_EQ(OrbitTarget(target, target, {0.f, 1.f, 0.f}, 10.f, 10.f), target);
}

TEST(CameraOrbit, WithoutATargetTheCameraStays) {
    TGLScene scene;
    auto& camera = scene.Objects().NewChild<TGLCamera>();
    camera.Position = {0.f, 0.f, 200.f};
    OrbitTarget(camera, 30.f, 40.f);
    ScaleTargetDistance(camera, 2.f);
    EXPECT_EQ(camera.Position, (Vec3f{0.f, 0.f, 200.f}));
}

TEST(CameraView, TheCamerasOwnUpIsUpOnScreen) {
    struct Case {
        const char* name;
        Vec3f up;
        Vec3f eyeOfPointRight;  // where the world point (10, 0, 0) lands in eye space
    };
    const Case cases[] = {
        {"up along +Y: +X is to the right", {0.f, 1.f, 0.f}, {10.f, 0.f, -200.f}},
        {"up along +X: +X is up", {1.f, 0.f, 0.f}, {0.f, 10.f, -200.f}},
        {"up along -Y: +X is to the left", {0.f, -1.f, 0.f}, {-10.f, 0.f, -200.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGLScene scene;
        auto& target = scene.Objects().NewChild<TGLDummyCube>();
        auto& camera = scene.Objects().NewChild<TGLCamera>();
        camera.Position = {0.f, 0.f, 200.f};
        camera.Up = c.up;
        camera.TargetObject = &target;
        ExpectNear(camera.ViewMatrix().TransformPoint({10.f, 0.f, 0.f}), c.eyeOfPointRight, 1e-4f);
    }
}

}  // namespace
}  // namespace orvalde
