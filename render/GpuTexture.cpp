#include "render/GpuTexture.h"

namespace orvalde {

GpuTexture::GpuTexture(GlFunctions& gl, const GlCapabilities& offered, const TextureImage& image) : gl_(gl) {
    const GLint format = offered.sizedTextureFormats ? GL_RGBA8 : GL_RGBA;
    gl_.glGenTextures(1, &id_);
    gl_.glBindTexture(GL_TEXTURE_2D, id_);
    gl_.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (size_t index = 0; index < image.levels.size(); ++index) {
        const MipLevel& level = image.levels[index];
        gl_.glTexImage2D(GL_TEXTURE_2D, GLint(index), format, level.width, level.height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, level.rgba.data());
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
