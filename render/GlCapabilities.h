#pragma once

#include "render/GlDialect.h"

#include <functional>

namespace orvalde {

// What the renderer may use of a context: what its dialect has, and what the context's extensions add.
struct GlCapabilities {
    GlDialect dialect;
    // Vertex array objects: OpenGL 3.0, ES 3.0. Without them every draw sets up its attributes.
    bool vertexArrays = true;
    // Separate read and draw framebuffers and glBlitFramebuffer: OpenGL 3.0 (2.1 with
    // ARB_framebuffer_object), ES 3.0. Without them the background is drawn in every frame.
    bool framebufferBlit = true;
    // 32-bit element indices; ES 2.0 has them only with OES_element_index_uint.
    bool uintIndices = true;
    // Mip-mapped textures whose sides are no powers of two; ES 2.0 has them only with OES_texture_npot.
    bool mipmapsOfAnySize = true;
    // Sized internal texture formats (GL_RGBA8); ES 2.0 takes only the unsized ones.
    bool sizedTextureFormats = true;
    // 24-bit depth renderbuffers; ES 2.0 has them only with OES_depth24.
    bool depth24 = true;
};

// The capabilities of a context that speaks the dialect and offers the extensions hasExtension says yes to.
GlCapabilities CapabilitiesOf(const GlDialect& dialect, const std::function<bool(const char* name)>& hasExtension);

}  // namespace orvalde
