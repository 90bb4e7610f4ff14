#include "render/OpenGlCheck.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QtGlobal>

#include <cstdlib>

namespace orvalde {

namespace {

// Whether a context made for a dialect speaks it: the same API, at least its version, and its profile.
bool Speaks(const GlDialect& made, const GlDialect& asked) {
    return made.es == asked.es && made.AtLeast(asked.major, asked.minor) && (made.core || !asked.core);
}

// "OpenGL <version string> (<renderer>)" of the current context; an ES version string names its API itself.
std::string Description(QOpenGLFunctions& gl) {
    const auto text = [&gl](GLenum name) {
        const auto* value = reinterpret_cast<const char*>(gl.glGetString(name));
        return std::string(value != nullptr ? value : "?");
    };
    const std::string version = text(GL_VERSION);
    const std::string api = version.rfind("OpenGL", 0) == 0 ? "" : "OpenGL ";
    return api + version + " (" + text(GL_RENDERER) + ")";
}

std::optional<MadeContext> ProbeDisplay(const GlDialect& asked) {
    const QSurfaceFormat format = SurfaceFormatFor(asked);
    QOffscreenSurface surface;
    surface.setFormat(format);
    surface.create();
    QOpenGLContext context;
    context.setFormat(format);
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface)) return std::nullopt;
    const QSurfaceFormat made = context.format();
    MadeContext result;
    result.made = {context.isOpenGLES(), made.majorVersion(), made.minorVersion(),
                   made.profile() == QSurfaceFormat::CoreProfile};
    result.egl = context.nativeInterface<QNativeInterface::QEGLContext>() != nullptr;
    result.description = Description(*context.functions());
    context.doneCurrent();
    return result;
}

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

}  // namespace

QSurfaceFormat SurfaceFormatFor(const GlDialect& dialect) {
    QSurfaceFormat format;
    format.setRenderableType(dialect.es ? QSurfaceFormat::OpenGLES : QSurfaceFormat::OpenGL);
    format.setVersion(dialect.major, dialect.minor);
    format.setProfile(dialect.core ? QSurfaceFormat::CoreProfile : QSurfaceFormat::NoProfile);
    format.setDepthBufferSize(24);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    // Where the display syncs, frames are shown at its refresh and the swap waits for it; a software
    // rasteriser ignores it and runs frames back to back.
    format.setSwapInterval(1);
    return format;
}

OpenGlChoice ChooseOpenGl(const std::optional<std::string>& forced, const ContextProbe& probe) {
    if (forced) {
        const std::optional<GlDialect> named = DialectNamed(*forced);
        if (!named) return {std::nullopt, "ORVALDE_GL takes 3.3, 3.0, 2.1, es3 or es2"};
        const std::optional<MadeContext> made = probe(*named);
        if (made && Speaks(made->made, *named)) return {named, ""};
        return {std::nullopt, "ORVALDE_GL=" + *forced + " asks for " + named->Name() + "; this display offers " +
                                  (made ? made->description : "no such OpenGL")};
    }
    std::optional<std::string> offered;
    std::optional<GlDialect> ceiling;  // the newest a context made so far allows
    for (const GlDialect& dialect : kGlDialects) {
        if (ceiling && ceiling->es == dialect.es && !ceiling->AtLeast(dialect.major, dialect.minor)) continue;
        const std::optional<MadeContext> made = probe(dialect);
        if (!made) continue;
        // OpenGL ES is the choice where the platform draws through EGL: a GLX context of ES says nothing of it.
        if (dialect.es && !made->egl) continue;
        if (!offered) offered = made->description;
        if (Speaks(made->made, dialect)) return {dialect, ""};
        if (made->made.es == dialect.es) ceiling = made->made;
    }
    return {std::nullopt, "the clock needs OpenGL 2.1 or OpenGL ES 2.0; this display offers " +
                              offered.value_or("no OpenGL at all")};
}

const OpenGlChoice& ChosenOpenGl() {
    static const OpenGlChoice choice = ChooseOpenGl(Environment("ORVALDE_GL"), ProbeDisplay);
    return choice;
}

std::optional<std::string> MissingOpenGl() {
    const OpenGlChoice& choice = ChosenOpenGl();
    if (choice.dialect) return std::nullopt;
    return choice.missing;
}

void PrepareOpenGlPlatform() {
    const std::optional<std::string> forced = Environment("ORVALDE_GL");
    const std::optional<GlDialect> named = forced ? DialectNamed(*forced) : std::nullopt;
    if (named && named->es) setenv("QT_XCB_GL_INTEGRATION", "xcb_egl", 0);
}

}  // namespace orvalde
