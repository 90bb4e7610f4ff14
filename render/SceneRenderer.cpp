#include "render/SceneRenderer.h"

#include "render/BackgroundCache.h"
#include "render/DrawMatrices.h"
#include "render/GpuMesh.h"
#include "render/GpuTexture.h"
#include "render/SceneShader.h"
#include "scene/HUDSprite.h"
#include "scene/LightSource.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

namespace orvalde {

namespace {

// Surfaces without a usable picture show this grey under the light.
constexpr Vec3f kUntexturedColor{0.8f, 0.8f, 0.8f};

// A unit square centred on the origin in pixel space (y down), its top row showing the picture's top.
Mesh SpriteQuad() {
    Mesh quad;
    const Vec3f facing{0.f, 0.f, 1.f};
    quad.vertices = {
        {{-0.5f, -0.5f, 0.f}, facing, 0.f, 1.f},
        {{0.5f, -0.5f, 0.f}, facing, 1.f, 1.f},
        {{0.5f, 0.5f, 0.f}, facing, 1.f, 0.f},
        {{-0.5f, 0.5f, 0.f}, facing, 0.f, 0.f},
    };
    quad.indices = {0, 1, 2, 0, 2, 3};
    return quad;
}

// The material an object names in its library; none when it names none.
const TGLLibMaterial* MaterialOf(const TGLBaseSceneObject& object) {
    if (object.MaterialLibrary() == nullptr || object.MaterialName().empty()) return nullptr;
    return object.MaterialLibrary()->Find(object.MaterialName());
}

double SecondsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace

SceneRenderer::SceneRenderer(PreparedPictures* prepared)
    : gl_(CurrentGlFunctions()),
      shader_(std::make_unique<SceneShader>(gl_)),
      meshes_(gl_),
      textures_(gl_, prepared) {}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::ForgetObjects() {
    meshes_.Forget();
    lastScene_ = nullptr;
}

void SceneRenderer::Render(TGLScene& scene, const TGLCamera& camera, int widthPx, int heightPx,
                           double devicePixelRatio) {
    frame_ = {};
    gl_.glViewport(0, 0, widthPx, heightPx);
    gl_.glClearColor(0.f, 0.f, 0.f, 1.f);
    gl_.glDepthMask(GL_TRUE);
    // The colour is cleared in Submit, unless the kept background is copied over all of it.
    gl_.glClear(GL_DEPTH_BUFFER_BIT);
    if (widthPx <= 0 || heightPx <= 0 || !shader_->Ok()) {
        gl_.glClear(GL_COLOR_BUFFER_BIT);
        lastFrame_ = frame_;
        return;
    }
    if (&scene != lastScene_) {
        ForgetObjects();
        lastScene_ = &scene;
    }

    const double ratio = devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;
    pixelRatio_ = static_cast<float>(ratio);
    const double viewerWidth = widthPx / ratio;
    const double viewerHeight = heightPx / ratio;
    const int projectionWidth = std::max(1, static_cast<int>(std::lround(viewerWidth)));
    const int projectionHeight = std::max(1, static_cast<int>(std::lround(viewerHeight)));
    projection_ = PerspectiveMatrix(
        ProjectionFor(projectionWidth, projectionHeight, camera.FocalLength(), camera.DepthOfView));
    spriteProjection_ = PixelProjection(viewerWidth, viewerHeight);
    view_ = camera.ViewMatrix();

    shader_->Use();
    shader_->SetAmbient(scene.Ambient);
    lightFound_ = false;
    FindLight(scene.Objects(), Mat4::Identity());

    gl_.glEnable(GL_DEPTH_TEST);
    gl_.glDepthFunc(GL_LESS);
    gl_.glFrontFace(GL_CCW);
    gl_.glCullFace(GL_BACK);
    gl_.glEnable(GL_CULL_FACE);
    gl_.glDisable(GL_BLEND);

    const auto walkStart = std::chrono::steady_clock::now();
    draws_.clear();
    CollectChildren(scene.Objects(), Mat4::Identity());
    const auto submitStart = std::chrono::steady_clock::now();
    Submit(widthPx, heightPx);

    gl_.glBindVertexArray(0);
    gl_.glUseProgram(0);
    const auto submitEnd = std::chrono::steady_clock::now();
    frame_.walkSeconds = SecondsBetween(walkStart, submitStart);
    frame_.submitSeconds = SecondsBetween(submitStart, submitEnd);
    lastFrame_ = frame_;
}

void SceneRenderer::FindLight(const TGLBaseSceneObject& parent, const Mat4& parentWorld) {
    for (const auto& child : parent.Children()) {
        if (lightFound_) return;
        if (!child->Visible) continue;
        const Mat4 world = parentWorld * child->LocalMatrix();
        if (const auto* light = dynamic_cast<const TGLLightSource*>(child.get())) {
            const Vec3f eye = view_.TransformPoint(world.TransformPoint({0.f, 0.f, 0.f}));
            shader_->SetLight(eye, light->Diffuse,
                              {light->ConstAttenuation, light->LinearAttenuation, light->QuadraticAttenuation});
            lightFound_ = true;
            return;
        }
        FindLight(*child, world);
    }
}

void SceneRenderer::CollectChildren(const TGLBaseSceneObject& parent, const Mat4& parentWorld) {
    for (const auto& child : parent.Children()) {
        if (!child->Visible) continue;
        const Mat4 world = parentWorld * child->LocalMatrix();
        CollectObject(*child, world);
        CollectChildren(*child, world);
    }
}

void SceneRenderer::CollectObject(TGLBaseSceneObject& object, const Mat4& world) {
    if (const auto* sprite = dynamic_cast<const TGLHUDSprite*>(&object)) {
        DrawItem& item = draws_.emplace_back();
        item.object = sprite;
        item.sprite = sprite;
        return;
    }
    GpuMesh* mesh = meshes_.MeshFor(object);
    if (mesh == nullptr) return;

    DrawItem item;
    item.object = &object;
    item.mesh = mesh;
    item.modelView = view_ * world;
    if (!NormalMatrix(item.modelView, item.normalMatrix)) return;  // squashed flat: nothing to see
    draws_.push_back(item);
}

void SceneRenderer::Submit(int widthPx, int heightPx) {
    // The kept background is copied over the whole frame; clearing the colour first would cost a software
    // rasteriser as much again.
    size_t first = 0;
    if (!draws_.empty() && draws_.front().sprite != nullptr &&
        CopyCachedBackground(*draws_.front().sprite, widthPx, heightPx)) {
        first = 1;
    } else {
        gl_.glClear(GL_COLOR_BUFFER_BIT);
    }
    for (size_t i = first; i < draws_.size(); ++i) {
        const DrawItem& item = draws_[i];
        if (item.sprite != nullptr) {
            DrawSprite(*item.sprite);
            continue;
        }
        shader_->SetProjection(projection_.m.data());
        shader_->SetModelView(item.modelView.m.data(), item.normalMatrix.data());
        shader_->SetLightOn(lightFound_);
        ApplyMaterial(*item.object);
        Draw(*item.mesh);
    }
}

bool SceneRenderer::CopyCachedBackground(const TGLHUDSprite& sprite, int widthPx, int heightPx) {
    GLint sampleBuffers = 0;
    gl_.glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    // A blit cannot write a multisampled framebuffer; there the sprite is drawn as it is.
    if (sampleBuffers > 0) return false;
    const TGLLibMaterial* material = MaterialOf(sprite);
    const GpuTexture* texture = material != nullptr && !material->Disabled ? textures_.TextureFor(*material) : nullptr;
    const int mode = material != nullptr ? static_cast<int>(material->Mode) : -1;
    const BackgroundCache::Key key{sprite.Width, sprite.Height, sprite.Position.x, sprite.Position.y, widthPx,
                                   heightPx,     pixelRatio_,   texture,           mode};
    GLint drawFramebuffer = 0;
    GLint readFramebuffer = 0;
    gl_.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    gl_.glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    if (!background_) background_ = std::make_unique<BackgroundCache>(gl_);
    if (!background_->Holds(key)) {
        const bool ready = background_->BeginDrawing(key, widthPx, heightPx);
        if (ready) {
            const Mat4 upright = spriteProjection_;
            spriteProjection_.at(1, 1) = -spriteProjection_.at(1, 1);
            spriteProjection_.at(1, 3) = -spriteProjection_.at(1, 3);
            DrawSprite(sprite);
            spriteProjection_ = upright;
        }
        background_->EndDrawing(GLuint(drawFramebuffer));
        if (!ready) return false;
        // Counted once below, as the copy that stands for it.
        frame_.triangles -= 2;
        --frame_.drawCalls;
    }
    background_->CopyInto(GLuint(drawFramebuffer), GLuint(readFramebuffer));
    frame_.triangles += 2;
    ++frame_.drawCalls;
    return true;
}

void SceneRenderer::DrawSprite(const TGLHUDSprite& sprite) {
    if (!spriteQuad_) spriteQuad_ = std::make_unique<GpuMesh>(gl_, SpriteQuad());
    Mat4 place;
    place.at(0, 0) = sprite.Width;
    place.at(1, 1) = sprite.Height;
    place.at(0, 3) = sprite.Position.x;
    place.at(1, 3) = sprite.Position.y;
    static constexpr std::array<float, 9> kFacing{1, 0, 0, 0, 1, 0, 0, 0, 1};

    shader_->SetProjection(spriteProjection_.m.data());
    shader_->SetModelView(place.m.data(), kFacing.data());
    // The background is no part of the lit world: without a picture it shows its grey in the ambient light.
    shader_->SetLightOn(false);
    ApplyMaterial(sprite);
    gl_.glDisable(GL_DEPTH_TEST);
    gl_.glDepthMask(GL_FALSE);
    gl_.glDisable(GL_CULL_FACE);
    Draw(*spriteQuad_);
    gl_.glEnable(GL_CULL_FACE);
    gl_.glDepthMask(GL_TRUE);
    gl_.glEnable(GL_DEPTH_TEST);
}

void SceneRenderer::ApplyMaterial(const TGLBaseSceneObject& object) {
    const TGLLibMaterial* material = MaterialOf(object);
    GpuTexture* texture = material != nullptr && !material->Disabled ? textures_.TextureFor(*material) : nullptr;
    shader_->SetBaseColor(kUntexturedColor);
    if (texture == nullptr) {
        shader_->SetTexturing(TextureUse::None, false);
        return;
    }
    texture->Bind(GL_TEXTURE0);
    shader_->SetTexturing(material->Mode == TextureMode::tmDecal ? TextureUse::Decal : TextureUse::Modulate,
                          material->Mapping == MappingMode::tmmSphere);
}

void SceneRenderer::Draw(GpuMesh& mesh) {
    mesh.Draw();
    frame_.triangles += mesh.TriangleCount();
    ++frame_.drawCalls;
}

}  // namespace orvalde
