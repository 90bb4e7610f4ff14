#pragma once

#include "render/GlCapabilities.h"
#include "render/GlFunctions.h"
#include "scene/Material.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvalde {

class GpuTexture;
class PreparedPictures;

// One GPU texture per picture and brightness, made on first use and kept for the renderer's life.
// Made, used and destroyed with the same OpenGL context current.
class TextureCache {
public:
    // Pictures are taken from the prepared ones where they are there, and decoded on first use otherwise.
    TextureCache(GlFunctions& gl, const GlCapabilities& offered, PreparedPictures* prepared);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The material's texture; nullptr when it has no picture or the picture is unusable (reported once).
    GpuTexture* TextureFor(const TGLLibMaterial& material);
    // Pictures sent to the GPU so far.
    size_t Uploads() const { return uploads_; }

private:
    struct TextureEntry {
        const uint8_t* jpeg = nullptr;
        size_t jpegSize = 0;
        float brightness = 1.f;
        std::unique_ptr<GpuTexture> texture;  // null when the picture is missing or unreadable
    };

    GlFunctions& gl_;
    const GlCapabilities offered_;
    PreparedPictures* prepared_ = nullptr;
    std::vector<TextureEntry> textures_;
    size_t uploads_ = 0;
};

}  // namespace orvalde
