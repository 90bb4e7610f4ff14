#pragma once

#include "render/FrameStats.h"
#include "render/GlFunctions.h"
#include "render/GpuMeshCache.h"
#include "render/TextureCache.h"
#include "scene/Camera.h"
#include "scene/Mat4.h"
#include "scene/Material.h"
#include "scene/SceneObject.h"

#include <array>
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

// Draws a scene tree with OpenGL 3.3 core: black clear, the tree in order with depth test, back-face culling
// and lighting in the scene's ambient light, background sprites without depth. GPU buffers and textures
// come from their caches.
// It must be made, used and destroyed with the same OpenGL 3.3 core context current.
class SceneRenderer {
public:
    // Pictures are taken from the prepared ones where they are there, and decoded on first use otherwise.
    explicit SceneRenderer(PreparedPictures* prepared = nullptr);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws one frame into the bound framebuffer of widthPx x heightPx device pixels. Projection and sprites
    // work in the viewer's own pixels, which are devicePixelRatio device pixels each.
    void Render(TGLScene& scene, const TGLCamera& camera, int widthPx, int heightPx, double devicePixelRatio = 1.0);

    const FrameStats& LastFrame() const { return lastFrame_; }
    // How many meshes and pictures have been sent to the GPU so far; each shape and picture goes once.
    size_t MeshUploads() const { return meshes_.Uploads() + (spriteQuad_ ? 1 : 0); }
    size_t TextureUploads() const { return textures_.Uploads(); }
    // Meshes held on the GPU now; a shape no object uses any longer is freed.
    size_t MeshesHeld() const { return meshes_.Held() + (spriteQuad_ ? 1 : 0); }

    // Forgets what it knows of single objects; a tree made after another was freed may reuse its addresses.
    void ForgetObjects();

private:

    // One draw as the walk found it, in tree order; a sprite has no mesh.
    struct DrawItem {
        const TGLBaseSceneObject* object = nullptr;
        const TGLHUDSprite* sprite = nullptr;
        GpuMesh* mesh = nullptr;
        Mat4 modelView;
        std::array<float, 9> normalMatrix{};
    };

    void FindLight(const TGLBaseSceneObject& parent, const Mat4& parentWorld);
    void CollectChildren(const TGLBaseSceneObject& parent, const Mat4& parentWorld);
    void CollectObject(TGLBaseSceneObject& object, const Mat4& world);
    void Submit(int widthPx, int heightPx);
    void DrawSprite(const TGLHUDSprite& sprite);
    // The first thing drawn: when it is a sprite, a copy of the frame it leaves, kept while nothing it
    // depends on changes, replaces drawing it; false when it has to be drawn.
    bool CopyCachedBackground(const TGLHUDSprite& sprite, int widthPx, int heightPx);
    // Binds the object's texture, if it has a usable one, and tells the shader how to use it.
    void ApplyMaterial(const TGLBaseSceneObject& object);
    void Draw(GpuMesh& mesh);

    GlFunctions& gl_;
    std::unique_ptr<SceneShader> shader_;
    std::unique_ptr<GpuMesh> spriteQuad_;
    std::unique_ptr<BackgroundCache> background_;
    GpuMeshCache meshes_;
    TextureCache textures_;
    std::vector<DrawItem> draws_;
    const TGLScene* lastScene_ = nullptr;

    // Per frame.
    Mat4 view_;
    Mat4 projection_;
    Mat4 spriteProjection_;
    bool lightFound_ = false;
    float pixelRatio_ = 1.f;
    FrameStats frame_;
    FrameStats lastFrame_;
};

}  // namespace orvalde
