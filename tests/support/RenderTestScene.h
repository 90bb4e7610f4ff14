#pragma once

// A scene to draw in the renderer tests, and drawing it into an image.
#include "render/OffscreenRenderer.h"
#include "scene/Camera.h"
#include "scene/HUDSprite.h"
#include "scene/LightSource.h"
#include "scene/Material.h"
#include "scene/Primitives.h"

#include <QImage>
#include <QPointF>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvalde {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// A scene as the clock has it: a target at the origin, a light in front, a camera on +Z.
// Objects are appended to the root in the order a test adds them, so the tree order is the test's.
struct TestScene {
    TGLScene scene;
    TGLMaterialLibrary library;
    std::vector<std::vector<uint8_t>> pictures;  // kept alive for the materials
    std::vector<std::unique_ptr<EmbeddedPicture>> embedded;
    TGLDummyCube* target = nullptr;
    TGLLightSource* light = nullptr;
    TGLCamera* camera = nullptr;

    TestScene() {
        target = &scene.Objects().NewChild<TGLDummyCube>();
        auto& holder = scene.Objects().NewChild<TGLDummyCube>();
        light = &holder.NewChild<TGLLightSource>();
        light->Position = {0.f, 0.f, 20.f};
        light->LinearAttenuation = 0.005f;
        camera = &scene.Objects().NewChild<TGLCamera>();
        camera->Position = {0.f, 0.f, 200.f};
        camera->TargetObject = target;
        camera->SetFocalLength(kWidth / 3.f);
        camera->DepthOfView = 5000.f;
    }

    template <class Kind>
    Kind& Add() {
        return scene.Objects().NewChild<Kind>();
    }

    const EmbeddedPicture* AddPicture(std::vector<uint8_t> jpeg) {
        pictures.push_back(std::move(jpeg));
        embedded.push_back(std::make_unique<EmbeddedPicture>(EmbeddedPicture{"test", pictures.back()}));
        return embedded.back().get();
    }

    TGLLibMaterial& AddMaterial(const std::string& name, const EmbeddedPicture* picture, float brightness,
                                MappingMode mapping) {
        TGLLibMaterial& m = library.AddMaterial(name);
        m.Picture = picture;
        m.ImageBrightness = brightness;
        m.Mapping = mapping;
        return m;
    }

    TGLLibMaterial& AddMaterial(const std::string& name, std::vector<uint8_t> jpeg, float brightness,
                                MappingMode mapping) {
        return AddMaterial(name, AddPicture(std::move(jpeg)), brightness, mapping);
    }

    void Use(TGLBaseSceneObject& object, const std::string& material) {
        object.SetMaterialName(material);
        object.SetMaterialLibrary(&library);
    }

    TGLHUDSprite& AddBackground(std::vector<uint8_t> jpeg) {
        AddMaterial("Background", std::move(jpeg), 1.f, MappingMode::tmmUser);
        auto& sprite = Add<TGLHUDSprite>();
        sprite.Width = kWidth;
        sprite.Height = kHeight;
        sprite.Position = {kWidth / 2.f, kHeight / 2.f, 0.f};
        Use(sprite, "Background");
        return sprite;
    }

    // Where a world point appears in a kWidth x kHeight image, from the top-left corner.
    QPointF PixelOf(Vec3f world) const {
        const Mat4 clipFromWorld =
            PerspectiveMatrix(ProjectionFor(kWidth, kHeight, camera->FocalLength(), camera->DepthOfView)) *
            camera->ViewMatrix();
        double clip[4];
        for (int r = 0; r < 4; ++r) {
            clip[r] = double(clipFromWorld.at(r, 0)) * world.x + double(clipFromWorld.at(r, 1)) * world.y +
                      double(clipFromWorld.at(r, 2)) * world.z + double(clipFromWorld.at(r, 3));
        }
        return {(clip[0] / clip[3] + 1.0) / 2.0 * kWidth, (1.0 - clip[1] / clip[3]) / 2.0 * kHeight};
    }
};

inline QImage Draw(TestScene& s, OffscreenRenderer& renderer) {
    return renderer.Render(s.scene, *s.camera, kWidth, kHeight);
}

inline QImage Draw(TestScene& s) {
    OffscreenRenderer renderer;
    EXPECT_TRUE(renderer.IsValid()) << renderer.Error();
    return Draw(s, renderer);
}

}  // namespace orvalde
