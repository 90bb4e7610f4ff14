#include "render/TextureImage.h"

#include "render/JpegPicture.h"

#include <algorithm>
#include <cstddef>

namespace orvalde {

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
    image.levels.push_back(std::move(full));
    // The smaller levels are made here rather than by glGenerateMipmap, which on a software rasteriser
    // compiles a shader of its own on every start. A picture turned upside down halves to the same levels.
    while (image.levels.back().width > 1 || image.levels.back().height > 1) {
        const MipLevel& above = image.levels.back();
        MipLevel next = HalvedLevel(above.width, above.height, above.rgba.data());
        image.levels.push_back(std::move(next));
    }
    return image;
}

}  // namespace orvalde
