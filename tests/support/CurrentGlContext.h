#pragma once

// A context of a dialect made current on an offscreen surface, drawing into a framebuffer of its own, for
// tests that hand the renderer the context directly.
#include "render/GlDialect.h"
#include "render/OpenGlCheck.h"

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <memory>

namespace orvalde {

class CurrentGlContext {
public:
    CurrentGlContext(const GlDialect& dialect, int width, int height) {
        const QSurfaceFormat format = SurfaceFormatFor(dialect);
        surface_.setFormat(format);
        surface_.create();
        context_.setFormat(format);
        ok_ = context_.create() && context_.makeCurrent(&surface_);
        if (!ok_) return;
        framebuffer_ = std::make_unique<QOpenGLFramebufferObject>(width, height, QOpenGLFramebufferObject::Depth);
        framebuffer_->bind();
    }
    ~CurrentGlContext() {
        framebuffer_.reset();
        context_.doneCurrent();
    }
    CurrentGlContext(const CurrentGlContext&) = delete;
    CurrentGlContext& operator=(const CurrentGlContext&) = delete;

    bool Ok() const { return ok_; }
    // What the framebuffer holds, top row first.
    QImage Picture() const { return framebuffer_->toImage(true).convertToFormat(QImage::Format_RGB32); }

private:
    QOffscreenSurface surface_;
    QOpenGLContext context_;
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer_;
    bool ok_ = false;
};

}  // namespace orvalde
