#pragma once

#include "render/SceneRenderer.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <string>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

namespace orvalde {

// Draws scenes into images without a window: its own context on an offscreen surface, a multisampled
// framebuffer with depth (4 samples where offered) resolved into a plain one.
class OffscreenRenderer {
public:
    // Draws in the given dialect, or in the one chosen for this process (ChosenOpenGl) when none is given.
    explicit OffscreenRenderer(int samples = 4, std::optional<GlDialect> dialect = std::nullopt);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // False, with the reason in Error(), when no context of the dialect could be had.
    bool IsValid() const { return renderer_ != nullptr; }
    const std::string& Error() const { return error_; }

    // One frame of width x height pixels, top row first; a null image when it cannot draw.
    QImage Render(TGLScene& scene, const TGLCamera& camera, int width, int height);

    const FrameStats& LastFrame() const;
    SceneRenderer* Renderer() { return renderer_.get(); }

private:
    bool EnsureFramebuffers(int width, int height);

    int samples_;
    std::string error_;
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<QOpenGLFramebufferObject> multisampled_;
    std::unique_ptr<QOpenGLFramebufferObject> resolved_;
    std::unique_ptr<SceneRenderer> renderer_;
    FrameStats noFrame_;
};

// Writes the image as PNG; false when the file cannot be written.
bool SavePng(const QImage& image, const QString& path);

}  // namespace orvalde
