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

// The picture resampled to the nearest power of two each way, with its levels made again, for a context
// that mip-maps no other sizes; a picture whose sides are powers of two already comes back as it is.
TextureImage WithPowerOfTwoSides(TextureImage image);

// The power of two nearest to a side in proportion, the larger one when both are as near.
int NearestPowerOfTwo(int side);

}  // namespace orvalde
