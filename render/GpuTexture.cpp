#include "render/GpuTexture.h"

#include "render/MipLevels.h"

#include <cstring>
#include <vector>

namespace orvalde {

GpuTexture::GpuTexture(GlFunctions& gl, const DecodedPicture& picture) : gl_(gl) {
    // OpenGL's first row is t = 0, so the rows go bottom first to keep the picture upright.
    const size_t rowBytes = size_t(picture.width) * 4;
    std::vector<uint8_t> bottomUp(picture.rgba.size());
    for (int row = 0; row < picture.height; ++row) {
        std::memcpy(bottomUp.data() + size_t(picture.height - 1 - row) * rowBytes,
                    picture.rgba.data() + size_t(row) * rowBytes, rowBytes);
    }

    gl_.glGenTextures(1, &id_);
    gl_.glBindTexture(GL_TEXTURE_2D, id_);
    gl_.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     bottomUp.data());
    // The smaller levels are made here rather than by glGenerateMipmap, which on a software rasteriser
    // compiles a shader of its own on every start. A picture turned upside down halves to the same levels.
    MipLevel level{picture.width, picture.height, std::move(bottomUp)};
    for (GLint index = 1; level.width > 1 || level.height > 1; ++index) {
        level = HalvedLevel(level.width, level.height, level.rgba.data());
        gl_.glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         level.rgba.data());
    }
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.glBindTexture(GL_TEXTURE_2D, 0);
}

GpuTexture::~GpuTexture() { gl_.glDeleteTextures(1, &id_); }

void GpuTexture::Bind(GLenum unit) {
    gl_.glActiveTexture(unit);
    gl_.glBindTexture(GL_TEXTURE_2D, id_);
}

}  // namespace orvalde
