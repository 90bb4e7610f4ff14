#include "render/GlDialect.h"

namespace orvalde {

std::string GlDialect::Name() const {
    const std::string version = std::to_string(major) + "." + std::to_string(minor);
    if (es) return "OpenGL ES " + version;
    return "OpenGL " + version + (core ? " core" : "");
}

std::string GlDialect::ShadingLanguageVersion() const {
    if (es) return major >= 3 ? "#version 300 es" : "#version 100";
    if (AtLeast(3, 3)) return "#version 330 core";
    if (AtLeast(3, 2)) return "#version 150";
    if (AtLeast(3, 1)) return "#version 140";
    if (AtLeast(3, 0)) return "#version 130";
    return "#version 120";
}

std::optional<GlDialect> DialectNamed(std::string_view name) {
    if (name == "3.3") return kOpenGl33Core;
    if (name == "3.0") return kOpenGl30;
    if (name == "2.1") return kOpenGl21;
    if (name == "es3") return kOpenGlEs30;
    if (name == "es2") return kOpenGlEs20;
    return std::nullopt;
}

}  // namespace orvalde
