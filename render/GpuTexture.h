#pragma once

#include "render/GlCapabilities.h"
#include "render/GlFunctions.h"
#include "render/TextureImage.h"

namespace orvalde {

// One picture on the GPU, mip-mapped: linear magnification, trilinear minification.
// Texture coordinate t = 1 is the picture's top row. The image's sides must be powers of two where the
// context mip-maps no other sizes. Made and destroyed with the owning context current.
class GpuTexture {
public:
    GpuTexture(GlFunctions& gl, const GlCapabilities& offered, const TextureImage& image);
    ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    void Bind(GLenum unit);

private:
    GlFunctions& gl_;
    GLuint id_ = 0;
};

}  // namespace orvalde
