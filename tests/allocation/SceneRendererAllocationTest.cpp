// A steady frame makes no heap allocation, in every dialect: the frame's cost stays with the drawing.
#include "bench/AllocationCount.h"
#include "render/SceneRenderer.h"
#include "tests/support/CurrentGlContext.h"
#include "tests/support/PictureChecks.h"
#include "tests/support/RenderTestScene.h"

#include <gtest/gtest.h>

namespace orvalde {
namespace {

TEST(SceneRenderer, SteadyFrameAllocatesNothing) {
    for (const GlDialect& dialect : {kOpenGl33Core, kOpenGl21, kOpenGlEs20}) {
        SCOPED_TRACE(dialect.Name());
        CurrentGlContext context(dialect, kWidth, kHeight);
        EXPECT_TRUE(context.Ok());
        if (!context.Ok()) continue;
        TestScene s;
        s.AddBackground(SolidJpeg({10, 20, 30}));
        s.AddMaterial("MainColor", SolidJpeg({60, 50, 40}), 3.f, MappingMode::tmmSphere);
        auto& space = s.Add<TGLDummyCube>();
        for (int i = 0; i < 20; ++i) {
            TGLBaseSceneObject* object = nullptr;
            switch (i % 4) {
                case 0: object = &space.NewChild<TGLCube>(); break;
                case 1: object = &space.NewChild<TGLSphere>(); break;
                case 2: object = &space.NewChild<TGLCylinder>(); break;
                default: object = &space.NewChild<TGLTorus>(); break;
            }
            object->Position = {float(i % 5) * 8.f - 16.f, float(i / 5) * 8.f - 12.f, 0.f};
            object->Scale = {4.f, 4.f, 4.f};
            if (i % 2 == 0) s.Use(*object, "MainColor");
        }
        SceneRenderer renderer(dialect);
        renderer.Render(s.scene, *s.camera, kWidth, kHeight);
        space.Children()[3]->SetTurnAngle(30.f);  // motion between frames is no reason to allocate
        const long long before = AllocationsSoFar();
        renderer.Render(s.scene, *s.camera, kWidth, kHeight);
        EXPECT_EQ(AllocationsSoFar() - before, 0);
        EXPECT_EQ(renderer.LastFrame().drawCalls, 21u);
    }
}

}  // namespace
}  // namespace orvalde
