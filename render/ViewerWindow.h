#pragma once

#include "render/GlDialect.h"
#include "render/PreparedPictures.h"
#include "render/SceneRenderer.h"

#include <QTimer>
#include <QWindow>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QOpenGLContext;

namespace orvalde {

// The viewer: a native OpenGL window with its own context (depth 24, double-buffered, swaps synchronised
// with the display where it offers that) that draws one scene through one camera, in OpenGL 3.3 core unless
// told another dialect. Embed it in widgets with QWidget::createWindowContainer.
// A plain window rather than an OpenGL widget: under Xvfb and llvmpipe the widget's extra
// framebuffer copy cost more than half the frame rate at 1920x1080.
class ViewerWindow : public QWindow {
public:
    explicit ViewerWindow(QWindow* parent = nullptr);
    ~ViewerWindow() override;

    // The scene and camera to draw; both must outlive the window or be replaced first.
    void SetScene(TGLScene* scene, const TGLCamera* camera);

    // Draws in the dialect; the display is asked for it when the window is made, so before it is first shown.
    void UseDialect(const GlDialect& dialect);

    // Starts decoding the library's pictures now, ahead of the first frame that shows them; the library's
    // pictures must outlive the window.
    void PreparePictures(const TGLMaterialLibrary& library) { pictures_.Prepare(library); }

    // Draws one frame now and shows it; does nothing until the window is exposed.
    void RenderNow();

    // Frames paced by the display from now on, none while the window is not exposed: each starts no
    // sooner than a refresh period after the one before, and, where the compositor tells when it can
    // show the next picture (its frame callbacks on Wayland), not before it does. frame progresses the
    // scene and draws it.
    enum class FrameClock { CompositorCallbacks, RefreshPeriod };
    void RunFrames(std::function<void()> frame, FrameClock clock);

    // The largest window, in its own units, whose pixels the context can draw: the smaller of the
    // viewport and renderbuffer limits. Makes the context when there is none yet, without drawing on the
    // window, so it may be asked before the window is made or sized; unbounded without a context.
    QSize LargestSize();

    // What the last frame drew, and a hook called after every frame shown.
    const FrameStats& LastFrame() const { return lastFrame_; }
    std::function<void(const FrameStats&)> FrameRendered;
    // Told each step of making the first frame: "context", then "renderer".
    std::function<void(const char* step)> OnStartupStep;
    // Draws over every frame before it is shown, with the viewer's context current.
    std::function<void(int widthPx, int heightPx)> DrawOverlay;

    // Pointer input over the viewer, positions in its own pixels: hooks for the window that holds it.
    std::function<void(const QMouseEvent&)> MousePressed;
    std::function<void(const QMouseEvent&)> MouseMoved;
    std::function<void(const QWheelEvent&)> WheelTurned;

protected:
    void exposeEvent(QExposeEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool MakeContext();
    bool MakeCurrent();
    void FrameDue();
    void RunFrame();
    // Frees every GL object while the context can still be made current.
    void ReleaseGl();

    GlDialect dialect_ = kOpenGl33Core;
    TGLScene* scene_ = nullptr;
    const TGLCamera* camera_ = nullptr;
    PreparedPictures pictures_;
    std::unique_ptr<QOpenGLContext> context_;
    std::optional<QSize> largestPx_;  // the context's limits, in device pixels
    std::unique_ptr<SceneRenderer> renderer_;
    FrameStats lastFrame_;
    // The context or renderer could not be made: said once, not tried again every frame.
    bool failed_ = false;
    std::function<void()> frame_;
    FrameClock frameClock_ = FrameClock::RefreshPeriod;
    QTimer framePacing_;
    std::chrono::steady_clock::time_point lastFrameStart_;
};

}  // namespace orvalde
