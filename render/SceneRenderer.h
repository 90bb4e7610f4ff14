#pragma once

#include "render/DrawMatrices.h"
#include "render/FrameStats.h"
#include "render/GlCapabilities.h"
#include "render/GlFunctions.h"
#include "render/GpuMeshCache.h"
#include "render/TextureCache.h"
#include "scene/Camera.h"
#include "scene/Mat4.h"
#include "scene/Material.h"
#include "scene/SceneObject.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvalde {

class BackgroundCache;
class GpuMesh;
class PreparedPictures;
class SceneShader;
class TGLHUDSprite;

// Draws a scene tree with OpenGL: black clear, the tree in order with depth test, back-face culling and
// lighting in the scene's ambient light, background sprites without depth. GPU buffers and textures come
// from their caches. It speaks the dialect it is made for, which the context must offer, and uses of the
// context only what that dialect and the context's extensions have.
// It must be made, used and destroyed with the same context current.
class SceneRenderer {
public:
    // Pictures are taken from the prepared ones where they are there, and decoded on first use otherwise.
    explicit SceneRenderer(const GlDialect& dialect, PreparedPictures* prepared = nullptr);
    // Uses no more of the current context than offered, which may be less than it has.
    explicit SceneRenderer(const GlCapabilities& offered, PreparedPictures* prepared = nullptr);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws one frame into the bound framebuffer of widthPx x heightPx device pixels. Projection and sprites
    // work in the viewer's own pixels, which are devicePixelRatio device pixels each.
    void Render(TGLScene& scene, const TGLCamera& camera, int widthPx, int heightPx, double devicePixelRatio = 1.0);

    const FrameStats& LastFrame() const { return lastFrame_; }
    const GlCapabilities& Capabilities() const { return offered_; }
    // How many meshes and pictures have been sent to the GPU so far; each shape and picture goes once.
    size_t MeshUploads() const { return meshes_.Uploads() + (spriteQuad_ ? 1 : 0); }
    size_t TextureUploads() const { return textures_.Uploads(); }
    // Meshes held on the GPU now; a shape no object uses any longer is freed.
    size_t MeshesHeld() const { return meshes_.Held() + (spriteQuad_ ? 1 : 0); }

    // Forgets what it knows of single objects; a tree made after another was freed may reuse its addresses.
    void ForgetObjects();

private:
    using Moment = std::chrono::steady_clock::time_point;

    // One draw as the walk found it, in tree order; a sprite has no mesh.
    struct DrawItem {
        const TGLBaseSceneObject* object = nullptr;
        const TGLHUDSprite* sprite = nullptr;
        GpuMesh* mesh = nullptr;
        Mat4 modelView;
        std::array<float, 9> normalMatrix{};
    };

    // The steps of a frame, in order.
    void BeginFrame(const TGLScene& scene, int widthPx, int heightPx);
    void Collect(TGLScene& scene, const FrameView& frame);
    void Submit(const FrameView& frame);
    void EndFrame(Moment walkStart, Moment submitStart);

    void FindLight(const TGLBaseSceneObject& parent, const Mat4& parentWorld, const Mat4& view);
    void CollectChildren(const TGLBaseSceneObject& parent, const Mat4& parentWorld, const Mat4& view);
    void CollectObject(TGLBaseSceneObject& object, const Mat4& world, const Mat4& view);
    // The first thing drawn, when it is a sprite: a copy of the frame it leaves, kept while nothing it depends
    // on changes, replaces drawing it; false when it has to be drawn.
    bool CopyKeptBackground(const TGLHUDSprite& sprite, const FrameView& frame);
    void DrawObject(const DrawItem& item, const FrameView& frame);
    void DrawSprite(const TGLHUDSprite& sprite, const Mat4& pixelProjection);
    // Binds the object's texture, if it has a usable one, and tells the shader how to use it.
    void ApplyMaterial(const TGLBaseSceneObject& object);
    void Count(size_t triangles);

    GlFunctions& gl_;
    const GlCapabilities offered_;
    std::unique_ptr<SceneShader> shader_;
    std::unique_ptr<GpuMesh> spriteQuad_;
    std::unique_ptr<BackgroundCache> background_;
    GpuMeshCache meshes_;
    TextureCache textures_;
    std::vector<DrawItem> draws_;
    const TGLScene* lastScene_ = nullptr;

    // Per frame.
    bool lightFound_ = false;
    FrameStats frame_;
    FrameStats lastFrame_;
};

}  // namespace orvalde
