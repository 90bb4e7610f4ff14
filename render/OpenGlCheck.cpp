#include "render/OpenGlCheck.h"

#include "render/ViewerWindow.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace orvalde {

namespace {

// "OpenGL <version string> (<renderer>)" of a context made with the given format; none when none can be made.
std::optional<std::string> OfferedOpenGl(const QSurfaceFormat& format, QSurfaceFormat* made) {
    QOffscreenSurface surface;
    surface.setFormat(format);
    surface.create();
    QOpenGLContext context;
    context.setFormat(format);
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface)) return std::nullopt;
    QOpenGLFunctions* gl = context.functions();
    const auto text = [gl](GLenum name) {
        const auto* value = reinterpret_cast<const char*>(gl->glGetString(name));
        return std::string(value != nullptr ? value : "?");
    };
    const std::string offered = "OpenGL " + text(GL_VERSION) + " (" + text(GL_RENDERER) + ")";
    if (made != nullptr) *made = context.format();
    context.doneCurrent();
    return offered;
}

}  // namespace

std::optional<std::string> MissingOpenGl33() {
    QSurfaceFormat made;
    // Drivers that cannot make the asked-for version may hand out an older context instead.
    std::optional<std::string> offered = OfferedOpenGl(ViewerWindow::ViewerFormat(), &made);
    if (offered && made.version() >= qMakePair(3, 3) && made.profile() == QSurfaceFormat::CoreProfile) {
        return std::nullopt;
    }
    if (!offered) offered = OfferedOpenGl(QSurfaceFormat(), nullptr);
    return "the clock needs OpenGL 3.3 core; this display offers " + offered.value_or("no OpenGL at all");
}

}  // namespace orvalde
