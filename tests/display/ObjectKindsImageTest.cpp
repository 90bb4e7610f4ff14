// Every kind of object draws its own shape: the silhouette it covers matches its size.
#include "render/OffscreenRenderer.h"
#include "scene/Camera.h"
#include "scene/Primitives.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>

namespace orvalde {
namespace {

constexpr int kSize = 200;
// Far away and narrow, so the view is nearly parallel: 4 units span the picture, 50 pixels a unit.
constexpr float kDistance = 100.f;
constexpr float kFocal = 25.4f * kSize / (384.f * 0.02f);
constexpr double kPixelsPerUnit = 50.0;

struct KindCase {
    const char* name;
    std::function<void(TGLBaseSceneObject& parent)> build;
    double area;  // square units seen from the camera
    bool centreCovered;
};

int CoveredPixels(const QImage& image, bool& centreCovered) {
    int covered = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) covered += qGray(image.pixel(x, y)) > 8 ? 1 : 0;
    }
    centreCovered = qGray(image.pixel(kSize / 2, kSize / 2)) > 8;
    return covered;
}

TEST(ObjectKindsImage, EachKindCoversItsSilhouette) {
    const double pi = kPi;
    const KindCase cases[] = {
        {"cube face on", [](TGLBaseSceneObject& p) {
             auto& c = p.NewChild<TGLCube>();
             c.SetCubeWidth(2.f);
             c.SetCubeHeight(1.f);
         }, 2.0, true},
        {"sphere", [](TGLBaseSceneObject& p) { p.NewChild<TGLSphere>(); }, pi * 0.25, true},
        {"cylinder from the side", [](TGLBaseSceneObject& p) { p.NewChild<TGLCylinder>(); }, 1.0, true},
        {"cylinder along its axis", [](TGLBaseSceneObject& p) { p.NewChild<TGLCylinder>().SetPitchAngle(90); },
         pi * 0.25, true},
        {"torus facing the camera", [](TGLBaseSceneObject& p) { p.NewChild<TGLTorus>(); }, pi * (0.25 - 0.09),
         false},
        {"a hidden object draws nothing", [](TGLBaseSceneObject& p) { p.NewChild<TGLSphere>().Visible = false; },
         0.0, false},
        {"a dummy draws nothing", [](TGLBaseSceneObject& p) { p.NewChild<TGLDummyCube>(); }, 0.0, false},
    };
    OffscreenRenderer renderer(1);
    ASSERT_TRUE(renderer.IsValid()) << renderer.Error();
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        TGLScene scene;
        auto& target = scene.Objects().NewChild<TGLDummyCube>();
        c.build(target);
        auto& camera = scene.Objects().NewChild<TGLCamera>();
        camera.Position = {0.f, 0.f, kDistance};
        camera.TargetObject = &target;
        camera.SetFocalLength(kFocal);
        camera.DepthOfView = 1000.f;
        const QImage image = renderer.Render(scene, camera, kSize, kSize);
        ASSERT_FALSE(image.isNull());
        bool centreCovered = false;
        const double covered = CoveredPixels(image, centreCovered);
        const double expected = c.area * kPixelsPerUnit * kPixelsPerUnit;
        EXPECT_NEAR(covered, expected, 0.06 * expected + 2.0);
        EXPECT_EQ(centreCovered, c.centreCovered);
    }
}

}  // namespace
}  // namespace orvalde
