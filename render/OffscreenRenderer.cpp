#include "render/OffscreenRenderer.h"

#include "render/OpenGlCheck.h"

#include <QBuffer>
#include <QFile>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <exception>

namespace orvalde {

OffscreenRenderer::OffscreenRenderer(int samples, std::optional<GlDialect> dialect) : samples_(samples) {
    if (!dialect) dialect = ChosenOpenGl().dialect;
    if (!dialect) {
        error_ = ChosenOpenGl().missing;
        return;
    }
    const QSurfaceFormat format = SurfaceFormatFor(*dialect);
    surface_ = std::make_unique<QOffscreenSurface>();
    surface_->setFormat(format);
    surface_->create();
    context_ = std::make_unique<QOpenGLContext>();
    context_->setFormat(format);
    if (!surface_->isValid() || !context_->create() || !context_->makeCurrent(surface_.get())) {
        error_ = "cannot create an OpenGL context for offscreen drawing";
        return;
    }
    try {
        renderer_ = std::make_unique<SceneRenderer>(*dialect);
    } catch (const std::exception& e) {
        error_ = e.what();
    }
    context_->doneCurrent();
}

OffscreenRenderer::~OffscreenRenderer() {
    if (context_ && context_->makeCurrent(surface_.get())) {
        renderer_.reset();
        multisampled_.reset();
        resolved_.reset();
        context_->doneCurrent();
    } else {
        // Leaked on purpose: freeing needs a current context, and their objects die with this one anyway.
        static_cast<void>(renderer_.release());
        static_cast<void>(multisampled_.release());
        static_cast<void>(resolved_.release());
    }
}

const FrameStats& OffscreenRenderer::LastFrame() const { return renderer_ ? renderer_->LastFrame() : noFrame_; }

bool OffscreenRenderer::EnsureFramebuffers(int width, int height) {
    const QSize size(width, height);
    if (resolved_ && resolved_->size() == size) return true;
    multisampled_.reset();
    resolved_.reset();
    // Without 24-bit depth buffers of their own, depth comes packed with stencil: 16 bits would let the
    // clock's close layers show through each other.
    const auto depth = renderer_->Capabilities().depth24 ? QOpenGLFramebufferObject::Depth
                                                         : QOpenGLFramebufferObject::CombinedDepthStencil;
    if (samples_ > 1) {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(depth);
        format.setSamples(samples_);
        multisampled_ = std::make_unique<QOpenGLFramebufferObject>(size, format);
        // Where multisampling is not offered the drawing goes straight into the plain framebuffer.
        if (!multisampled_->isValid() || multisampled_->format().samples() < 2) multisampled_.reset();
    }
    QOpenGLFramebufferObjectFormat plain;
    plain.setAttachment(depth);
    resolved_ = std::make_unique<QOpenGLFramebufferObject>(size, plain);
    return resolved_->isValid();
}

QImage OffscreenRenderer::Render(TGLScene& scene, const TGLCamera& camera, int width, int height) {
    if (!renderer_ || width <= 0 || height <= 0 || !context_->makeCurrent(surface_.get())) return {};
    QImage image;
    if (EnsureFramebuffers(width, height)) {
        QOpenGLFramebufferObject& target = multisampled_ ? *multisampled_ : *resolved_;
        target.bind();
        renderer_->Render(scene, camera, width, height);
        target.release();
        if (multisampled_) QOpenGLFramebufferObject::blitFramebuffer(resolved_.get(), multisampled_.get());
        // OpenGL rows run bottom-up; the flipped read gives the frame's top row first.
        image = resolved_->toImage(true).convertToFormat(QImage::Format_RGB32);
    }
    context_->doneCurrent();
    return image;
}

// Encoded whole first, then written and flushed with every step checked: a full disk may refuse only
// the last bytes, which QImage::save would leave in a buffer and report as written.
bool SavePng(const QImage& image, const QString& path) {
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const bool written = file.write(png) == png.size() && file.flush();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

}  // namespace orvalde
