#pragma once

#include <QOpenGLFunctions_3_3_Core>

namespace orvalde {

using GlFunctions = QOpenGLFunctions_3_3_Core;

// The OpenGL 3.3 core entry points of the current context; throws when there is none or it is older.
GlFunctions& CurrentGlFunctions();

}  // namespace orvalde
