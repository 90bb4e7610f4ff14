#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvalde {

// The OpenGL the renderer speaks: its API and the version whose functions and shading language it uses,
// whatever newer version the context itself may offer.
struct GlDialect {
    bool es = false;  // OpenGL ES rather than desktop OpenGL
    int major = 3;
    int minor = 3;
    bool core = true;  // the core profile, which desktop OpenGL 3.2 and newer ask for
    bool operator==(const GlDialect&) const = default;

    bool AtLeast(int wantedMajor, int wantedMinor) const {
        return major > wantedMajor || (major == wantedMajor && minor >= wantedMinor);
    }
    // "OpenGL 3.3 core", "OpenGL 3.1", "OpenGL ES 2.0"
    std::string Name() const;
    // The #version line of its shading language: GLSL 1.20 for OpenGL 2.1 up to 3.30 core, ES 1.00 and 3.00.
    std::string ShadingLanguageVersion() const;
};

inline constexpr GlDialect kOpenGl33Core{false, 3, 3, true};
inline constexpr GlDialect kOpenGl32Core{false, 3, 2, true};
inline constexpr GlDialect kOpenGl31{false, 3, 1, false};
inline constexpr GlDialect kOpenGl30{false, 3, 0, false};
inline constexpr GlDialect kOpenGl21{false, 2, 1, false};
inline constexpr GlDialect kOpenGlEs30{true, 3, 0, false};
inline constexpr GlDialect kOpenGlEs20{true, 2, 0, false};

// Every dialect the clock draws with, best first: the order in which a display is asked for them.
inline constexpr GlDialect kGlDialects[] = {kOpenGl33Core, kOpenGl32Core, kOpenGl31, kOpenGl30,
                                            kOpenGl21,     kOpenGlEs30,   kOpenGlEs20};

// The dialect a value of ORVALDE_GL names: "3.3", "3.0", "2.1", "es3" or "es2"; none for any other value.
std::optional<GlDialect> DialectNamed(std::string_view name);

}  // namespace orvalde
