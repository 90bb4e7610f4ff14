#pragma once

#include "render/MipLevels.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvalde {

// A picture made ready for a texture: its whole mip chain, full size first, each level's bottom row
// first as OpenGL takes it. Empty with a reason when the picture cannot be decoded.
struct TextureImage {
    std::vector<MipLevel> levels;
    std::string error;

    bool Ok() const { return error.empty() && !levels.empty(); }
};

// Decodes the JPEG bytes at the given brightness and builds the levels. Needs no OpenGL context.
TextureImage PrepareTextureImage(std::span<const uint8_t> jpeg, float imageBrightness);

}  // namespace orvalde
