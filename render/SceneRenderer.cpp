#include "render/SceneRenderer.h"

#include "render/BackgroundCache.h"
#include "render/GpuMesh.h"
#include "render/GpuTexture.h"
#include "render/SceneShader.h"
#include "scene/HUDSprite.h"
#include "scene/LightSource.h"

#include <array>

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

constexpr size_t kSpriteTriangles = 2;

// Where a sprite lies in pixel space: its rectangle centred on its position.
Mat4 SpritePlacement(const TGLHUDSprite& sprite) {
    Mat4 place;
    place.at(0, 0) = sprite.Width;
    place.at(1, 1) = sprite.Height;
    place.at(0, 3) = sprite.Position.x;
    place.at(1, 3) = sprite.Position.y;
    return place;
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

SceneRenderer::SceneRenderer(const GlDialect& dialect, PreparedPictures* prepared)
    : SceneRenderer(CurrentGlCapabilities(dialect), prepared) {}

SceneRenderer::SceneRenderer(const GlCapabilities& offered, PreparedPictures* prepared)
    : gl_(CurrentGlFunctions()),
      offered_(offered),
      shader_(std::make_unique<SceneShader>(gl_, offered_.dialect)),
      meshes_(gl_, offered_),
      textures_(gl_, offered_, prepared) {}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::ForgetObjects() {
    meshes_.Forget();
    lastScene_ = nullptr;
}

void SceneRenderer::Render(TGLScene& scene, const TGLCamera& camera, int widthPx, int heightPx,
                           double devicePixelRatio) {
    BeginFrame(scene, widthPx, heightPx);
    if (widthPx <= 0 || heightPx <= 0 || !shader_->Ok()) {
        gl_.glClear(GL_COLOR_BUFFER_BIT);
        const auto now = std::chrono::steady_clock::now();
        EndFrame(now, now);
        return;
    }
    const FrameView frame = FrameViewFor(camera, widthPx, heightPx, devicePixelRatio);
    const auto walkStart = std::chrono::steady_clock::now();
    Collect(scene, frame);
    const auto submitStart = std::chrono::steady_clock::now();
    Submit(frame);
    EndFrame(walkStart, submitStart);
}

void SceneRenderer::BeginFrame(const TGLScene& scene, int widthPx, int heightPx) {
    frame_ = {};
    if (&scene != lastScene_) {
        ForgetObjects();
        lastScene_ = &scene;
    }
    gl_.glViewport(0, 0, widthPx, heightPx);
    gl_.glClearColor(0.f, 0.f, 0.f, 1.f);
    gl_.glDepthMask(GL_TRUE);
    // The colour is cleared in Submit, unless the kept background is copied over all of it.
    gl_.glClear(GL_DEPTH_BUFFER_BIT);
    gl_.glEnable(GL_DEPTH_TEST);
    gl_.glDepthFunc(GL_LESS);
    gl_.glFrontFace(GL_CCW);
    gl_.glCullFace(GL_BACK);
    gl_.glEnable(GL_CULL_FACE);
    gl_.glDisable(GL_BLEND);
}

void SceneRenderer::Collect(TGLScene& scene, const FrameView& frame) {
    shader_->Use();
    shader_->SetAmbient(scene.Ambient);
    lightFound_ = false;
    FindLight(scene.Objects(), Mat4::Identity(), frame.view);
    draws_.clear();
    CollectChildren(scene.Objects(), Mat4::Identity(), frame.view);
}

void SceneRenderer::Submit(const FrameView& frame) {
    // The kept background is copied over the whole frame; clearing the colour first would cost a software
    // rasteriser as much again.
    size_t first = 0;
    if (!draws_.empty() && draws_.front().sprite != nullptr && CopyKeptBackground(*draws_.front().sprite, frame)) {
        Count(kSpriteTriangles);
        first = 1;
    } else {
        gl_.glClear(GL_COLOR_BUFFER_BIT);
    }
    for (size_t i = first; i < draws_.size(); ++i) {
        const DrawItem& item = draws_[i];
        if (item.sprite != nullptr) {
            DrawSprite(*item.sprite, frame.spriteProjection);
            Count(kSpriteTriangles);
        } else {
            DrawObject(item, frame);
            Count(item.mesh->TriangleCount());
        }
    }
}

void SceneRenderer::EndFrame(Moment walkStart, Moment submitStart) {
    if (offered_.vertexArrays) gl_.glBindVertexArray(0);
    gl_.glUseProgram(0);
    frame_.walkSeconds = SecondsBetween(walkStart, submitStart);
    frame_.submitSeconds = SecondsBetween(submitStart, std::chrono::steady_clock::now());
    lastFrame_ = frame_;
}

void SceneRenderer::FindLight(const TGLBaseSceneObject& parent, const Mat4& parentWorld, const Mat4& view) {
    for (const auto& child : parent.Children()) {
        if (lightFound_) return;
        if (!child->Visible) continue;
        const Mat4 world = parentWorld * child->LocalMatrix();
        if (const auto* light = dynamic_cast<const TGLLightSource*>(child.get())) {
            const Vec3f eye = view.TransformPoint(world.TransformPoint({0.f, 0.f, 0.f}));
            shader_->SetLight(eye, light->Diffuse,
                              {light->ConstAttenuation, light->LinearAttenuation, light->QuadraticAttenuation});
            lightFound_ = true;
            return;
        }
        FindLight(*child, world, view);
    }
}

void SceneRenderer::CollectChildren(const TGLBaseSceneObject& parent, const Mat4& parentWorld, const Mat4& view) {
    for (const auto& child : parent.Children()) {
        if (!child->Visible) continue;
        const Mat4 world = parentWorld * child->LocalMatrix();
        CollectObject(*child, world, view);
        CollectChildren(*child, world, view);
    }
}

void SceneRenderer::CollectObject(TGLBaseSceneObject& object, const Mat4& world, const Mat4& view) {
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
    item.modelView = view * world;
    if (!NormalMatrix(item.modelView, item.normalMatrix)) return;  // squashed flat: nothing to see
    draws_.push_back(item);
}

bool SceneRenderer::CopyKeptBackground(const TGLHUDSprite& sprite, const FrameView& frame) {
    if (!offered_.framebufferBlit) return false;
    GLint sampleBuffers = 0;
    gl_.glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    // A blit cannot write a multisampled framebuffer; there the sprite is drawn as it is.
    if (sampleBuffers > 0) return false;
    const TGLLibMaterial* material = MaterialOf(sprite);
    const GpuTexture* texture = material != nullptr && !material->Disabled ? textures_.TextureFor(*material) : nullptr;
    const int mode = material != nullptr ? static_cast<int>(material->Mode) : -1;
    const BackgroundCache::Key key{sprite.Width,  sprite.Height,    sprite.Position.x, sprite.Position.y, frame.widthPx,
                                   frame.heightPx, frame.pixelRatio, texture,           mode};
    GLint drawFramebuffer = 0;
    GLint readFramebuffer = 0;
    gl_.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    gl_.glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    if (!background_) background_ = std::make_unique<BackgroundCache>(gl_, offered_);
    if (!background_->Holds(key)) {
        const bool ready = background_->BeginDrawing(key, frame.widthPx, frame.heightPx);
        if (ready) DrawSprite(sprite, UpsideDown(frame.spriteProjection));
        background_->EndDrawing(GLuint(drawFramebuffer));
        if (!ready) return false;
    }
    background_->CopyInto(GLuint(drawFramebuffer), GLuint(readFramebuffer));
    return true;
}

void SceneRenderer::DrawObject(const DrawItem& item, const FrameView& frame) {
    shader_->SetProjection(frame.projection.m.data());
    shader_->SetModelView(item.modelView.m.data(), item.normalMatrix.data());
    shader_->SetLightOn(lightFound_);
    ApplyMaterial(*item.object);
    item.mesh->Draw();
}

void SceneRenderer::DrawSprite(const TGLHUDSprite& sprite, const Mat4& pixelProjection) {
    if (!spriteQuad_) spriteQuad_ = std::make_unique<GpuMesh>(gl_, offered_, SpriteQuad());
    static constexpr std::array<float, 9> kFacing{1, 0, 0, 0, 1, 0, 0, 0, 1};
    const Mat4 place = SpritePlacement(sprite);
    shader_->SetProjection(pixelProjection.m.data());
    shader_->SetModelView(place.m.data(), kFacing.data());
    // The background is no part of the lit world: without a picture it shows its grey in the ambient light.
    shader_->SetLightOn(false);
    ApplyMaterial(sprite);
    gl_.glDisable(GL_DEPTH_TEST);
    gl_.glDepthMask(GL_FALSE);
    gl_.glDisable(GL_CULL_FACE);
    spriteQuad_->Draw();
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

void SceneRenderer::Count(size_t triangles) {
    frame_.triangles += triangles;
    ++frame_.drawCalls;
}

}  // namespace orvalde
