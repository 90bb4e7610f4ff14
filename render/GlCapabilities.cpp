#include "render/GlCapabilities.h"

namespace orvalde {

GlCapabilities CapabilitiesOf(const GlDialect& dialect, const std::function<bool(const char* name)>& hasExtension) {
    GlCapabilities offered;
    offered.dialect = dialect;
    const bool es2 = dialect.es && !dialect.AtLeast(3, 0);
    offered.vertexArrays = dialect.AtLeast(3, 0);
    offered.framebufferBlit =
        dialect.AtLeast(3, 0) || (!dialect.es && hasExtension("GL_ARB_framebuffer_object"));
    offered.uintIndices = !es2 || hasExtension("GL_OES_element_index_uint");
    offered.mipmapsOfAnySize = !es2 || hasExtension("GL_OES_texture_npot");
    offered.sizedTextureFormats = !es2;
    offered.depth24 = !es2 || hasExtension("GL_OES_depth24");
    return offered;
}

}  // namespace orvalde
