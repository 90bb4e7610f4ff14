#include "render/TextureImage.h"

#include "render/JpegPicture.h"

#include <algorithm>
#include <cstddef>

namespace orvalde {

namespace {

// The smaller levels are made here rather than by glGenerateMipmap, which on a software rasteriser compiles
// a shader of its own on every start. A picture turned upside down halves to the same levels.
std::vector<MipLevel> MipChain(MipLevel full) {
    std::vector<MipLevel> levels;
    levels.push_back(std::move(full));
    while (levels.back().width > 1 || levels.back().height > 1) {
        const MipLevel& above = levels.back();
        MipLevel next = HalvedLevel(above.width, above.height, above.rgba.data());
        levels.push_back(std::move(next));
    }
    return levels;
}

}  // namespace

TextureImage PrepareTextureImage(std::span<const uint8_t> jpeg, float imageBrightness) {
    TextureImage image;
    DecodedPicture picture = DecodeJpegPicture(jpeg, imageBrightness);
    if (!picture.Ok()) {
        image.error = picture.error.empty() ? "empty picture" : picture.error;
        return image;
    }
    // OpenGL's first row is t = 0, so the rows are turned over, bottom first, to keep the picture upright.
    const size_t rowBytes = size_t(picture.width) * 4;
    MipLevel full{picture.width, picture.height, std::move(picture.rgba)};
    for (size_t top = 0, bottom = size_t(full.height) - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(full.rgba.begin() + std::ptrdiff_t(top * rowBytes),
                         full.rgba.begin() + std::ptrdiff_t((top + 1) * rowBytes),
                         full.rgba.begin() + std::ptrdiff_t(bottom * rowBytes));
    }
    image.levels = MipChain(std::move(full));
    return image;
}

int NearestPowerOfTwo(int side) {
    int below = 1;
    while (below * 2 <= side && below < (1 << 29)) below *= 2;
    if (below == side) return side;
    // In proportion: side lies nearer the larger one when side / below >= 2 * below / side.
    return double(side) * side >= 2.0 * below * below ? below * 2 : below;
}

TextureImage WithPowerOfTwoSides(TextureImage image) {
    if (!image.Ok()) return image;
    const MipLevel& full = image.levels.front();
    const int width = NearestPowerOfTwo(full.width);
    const int height = NearestPowerOfTwo(full.height);
    if (width == full.width && height == full.height) return image;
    image.levels = MipChain(ResampledLevel(full.width, full.height, full.rgba.data(), width, height));
    return image;
}

}  // namespace orvalde
