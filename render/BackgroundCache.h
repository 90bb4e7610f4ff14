#pragma once

#include "render/GlCapabilities.h"
#include "render/GlFunctions.h"

namespace orvalde {

// The frame as the background leaves it, kept in a texture of the viewport's size and copied into every
// frame by one unscaled blit, so the picture is filtered once rather than in every frame. Only for contexts
// that blit between framebuffers. Made and destroyed with the owning context current.
class BackgroundCache {
public:
    // Everything the kept frame depends on; a different key means drawing it again.
    struct Key {
        float width = 0.f;
        float height = 0.f;
        float x = 0.f;
        float y = 0.f;
        int viewportWidth = 0;
        int viewportHeight = 0;
        float pixelRatio = 1.f;
        const void* texture = nullptr;
        int textureMode = -1;
        bool operator==(const Key&) const = default;
    };

    BackgroundCache(GlFunctions& gl, const GlCapabilities& offered);
    ~BackgroundCache();
    BackgroundCache(const BackgroundCache&) = delete;
    BackgroundCache& operator=(const BackgroundCache&) = delete;

    bool Holds(const Key& key) const { return valid_ && key == key_; }
    // Binds the cache for drawing, sized and cleared to black; what is drawn must be upside down.
    // False when the cache cannot be made, or the frame is larger than the context's textures.
    bool BeginDrawing(const Key& key, int widthPx, int heightPx);
    // Draws into the given framebuffer again after BeginDrawing.
    void EndDrawing(GLuint drawFramebuffer);
    // Copies the kept frame, upright, into the framebuffer bound for drawing, which must not be multisampled.
    void CopyInto(GLuint drawFramebuffer, GLuint readFramebuffer);

private:
    GlFunctions& gl_;
    const bool es_;
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    GLint maxTextureSize_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool valid_ = false;
    Key key_{};
};

}  // namespace orvalde
