#include "render/GlFunctions.h"

#include <QOpenGLContext>

#include <stdexcept>

namespace orvalde {

namespace {

QOpenGLContext& CurrentContext() {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (context == nullptr) throw std::runtime_error("no current OpenGL context");
    return *context;
}

}  // namespace

GlFunctions& CurrentGlFunctions() { return *CurrentContext().extraFunctions(); }

GlCapabilities CurrentGlCapabilities(const GlDialect& dialect) {
    QOpenGLContext& context = CurrentContext();
    return CapabilitiesOf(dialect, [&context](const char* name) { return context.hasExtension(name); });
}

}  // namespace orvalde
