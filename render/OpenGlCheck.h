#pragma once

#include <optional>
#include <string>

namespace orvalde {

// Why the clock cannot draw on this display, naming what it needs and what the display offers
// (e.g. "the clock needs OpenGL 3.3 core; this display offers OpenGL 2.1 Mesa 22.3.6 (llvmpipe)");
// none when an OpenGL 3.3 core context can be had. Needs a QGuiApplication.
std::optional<std::string> MissingOpenGl33();

}  // namespace orvalde
