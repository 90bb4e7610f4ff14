#include "render/GlFunctions.h"

#include <QOpenGLContext>
#include <QOpenGLVersionFunctionsFactory>

#include <stdexcept>

namespace orvalde {

GlFunctions& CurrentGlFunctions() {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (context == nullptr) throw std::runtime_error("no current OpenGL context");
    auto* gl = QOpenGLVersionFunctionsFactory::get<GlFunctions>(context);
    if (gl == nullptr || !gl->initializeOpenGLFunctions()) {
        throw std::runtime_error("the current OpenGL context does not offer OpenGL 3.3 core");
    }
    return *gl;
}

}  // namespace orvalde
