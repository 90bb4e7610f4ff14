#pragma once

#include "render/GlCapabilities.h"

#include <QOpenGLExtraFunctions>

namespace orvalde {

// The entry points of OpenGL ES 3.0 and their desktop equivalents; which of them a context may be asked
// for is what its GlCapabilities say.
using GlFunctions = QOpenGLExtraFunctions;

// The entry points of the current context; throws when there is none.
GlFunctions& CurrentGlFunctions();

// What the current context offers the renderer when it speaks the dialect; throws when there is no context.
GlCapabilities CurrentGlCapabilities(const GlDialect& dialect);

}  // namespace orvalde
