#pragma once

#include "render/GlDialect.h"

#include <QSurfaceFormat>

#include <functional>
#include <optional>
#include <string>

namespace orvalde {

// The surface format that asks a display for a dialect's API, version and profile, with a 24-bit depth
// buffer, double-buffered, its swaps synchronised with the display where it offers that.
QSurfaceFormat SurfaceFormatFor(const GlDialect& dialect);

// A context a display made when it was asked for a dialect.
struct MadeContext {
    GlDialect made;  // its API, version and profile
    bool egl = false;  // made through EGL rather than GLX
    std::string description;  // e.g. "OpenGL 2.1 Mesa 22.3.6 (llvmpipe (LLVM 15.0.6, 256 bits))"
};
using ContextProbe = std::function<std::optional<MadeContext>(const GlDialect& asked)>;

// The OpenGL the clock draws with, or why there is none (e.g. "the clock needs OpenGL 2.1 or OpenGL ES
// 2.0; this display offers OpenGL 1.4 Mesa 22.3.6 (llvmpipe ...)").
struct OpenGlChoice {
    std::optional<GlDialect> dialect;
    std::string missing;
};

// The dialect ORVALDE_GL names when it is set (forced), or else the best of them whose probe makes a context
// that speaks it: OpenGL 3.3 core, 3.2 core, 3.1, 3.0 and 2.1, then OpenGL ES 3.0 and 2.0 where the contexts
// are made through EGL. A context older than the one asked for rules out every dialect above its own.
OpenGlChoice ChooseOpenGl(const std::optional<std::string>& forced, const ContextProbe& probe);

// The choice for this process, made by probing the display on first use (which needs a QGuiApplication),
// and the same for every window and picture after that.
const OpenGlChoice& ChosenOpenGl();

// Why the clock cannot draw on this display; none when it can.
std::optional<std::string> MissingOpenGl();

// Before the application object is made: where ORVALDE_GL asks for OpenGL ES, Qt's X11 platform makes its
// contexts through EGL, as it would not by itself, unless QT_XCB_GL_INTEGRATION already says otherwise.
void PrepareOpenGlPlatform();

}  // namespace orvalde
