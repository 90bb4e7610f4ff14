#include "render/ViewerWindow.h"

#include "render/FramePacing.h"
#include "render/OpenGlCheck.h"

#include <QExposeEvent>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPlatformSurfaceEvent>
#include <QScreen>
#include <QWheelEvent>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

namespace orvalde {

ViewerWindow::ViewerWindow(QWindow* parent) : QWindow(parent) {
    setSurfaceType(QSurface::OpenGLSurface);
    setFormat(SurfaceFormatFor(dialect_));
    // A click on the clock must leave the keyboard focus with the window that holds the viewer.
    setFlag(Qt::WindowDoesNotAcceptFocus);
    framePacing_.setSingleShot(true);
    framePacing_.setTimerType(Qt::PreciseTimer);
    connect(&framePacing_, &QTimer::timeout, this, [this] { RunFrame(); });
}

ViewerWindow::~ViewerWindow() { ReleaseGl(); }

void ViewerWindow::UseDialect(const GlDialect& dialect) {
    dialect_ = dialect;
    setFormat(SurfaceFormatFor(dialect_));
}

void ViewerWindow::SetScene(TGLScene* scene, const TGLCamera* camera) {
    scene_ = scene;
    camera_ = camera;
}

bool ViewerWindow::MakeContext() {
    if (context_) return true;
    context_ = std::make_unique<QOpenGLContext>();
    context_->setFormat(requestedFormat());
    if (context_->create()) return true;
    qWarning("viewer: cannot create an OpenGL context");
    context_.reset();
    failed_ = true;
    return false;
}

bool ViewerWindow::MakeCurrent() { return MakeContext() && context_->makeCurrent(this); }

QSize ViewerWindow::LargestSize() {
    constexpr int kUnbounded = 1 << 30;
    if (!largestPx_) {
        // Asked on a surface of its own: current on the window, the context would have the driver make
        // buffers of the window's size, which may be the very size it cannot draw.
        QOffscreenSurface surface;
        if (!MakeContext()) return {kUnbounded, kUnbounded};
        surface.setFormat(context_->format());
        surface.create();
        if (!context_->makeCurrent(&surface)) return {kUnbounded, kUnbounded};
        GLint viewport[2] = {kUnbounded, kUnbounded};
        GLint renderbuffer = kUnbounded;
        QOpenGLFunctions* gl = context_->functions();
        gl->glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
        gl->glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
        context_->doneCurrent();
        largestPx_ = QSize(std::min(viewport[0], renderbuffer), std::min(viewport[1], renderbuffer));
    }
    const double ratio = devicePixelRatio();
    return {static_cast<int>(largestPx_->width() / ratio), static_cast<int>(largestPx_->height() / ratio)};
}

void ViewerWindow::RenderNow() {
    if (failed_ || !isExposed() || !MakeCurrent()) return;
    if (!renderer_) {
        if (OnStartupStep) OnStartupStep("context");
        try {
            renderer_ = std::make_unique<SceneRenderer>(dialect_, &pictures_);
            if (OnStartupStep) OnStartupStep("renderer");
        } catch (const std::exception& e) {
            qWarning("viewer: %s", e.what());
            failed_ = true;
            return;
        }
    }
    const double ratio = devicePixelRatio();
    const int widthPx = qRound(width() * ratio);
    const int heightPx = qRound(height() * ratio);
    if (scene_ != nullptr && camera_ != nullptr) {
        renderer_->Render(*scene_, *camera_, widthPx, heightPx, ratio);
        lastFrame_ = renderer_->LastFrame();
    } else {
        // Nothing to show yet: a black frame rather than whatever the surface held.
        context_->functions()->glViewport(0, 0, widthPx, heightPx);
        context_->functions()->glClearColor(0.f, 0.f, 0.f, 1.f);
        context_->functions()->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        lastFrame_ = {};
    }
    if (DrawOverlay) DrawOverlay(widthPx, heightPx);
    const auto presentStart = std::chrono::steady_clock::now();
    context_->swapBuffers(this);
    lastFrame_.presentSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - presentStart).count();
    if (FrameRendered) FrameRendered(lastFrame_);
}

void ViewerWindow::RunFrames(std::function<void()> frame, FrameClock clock) {
    frame_ = std::move(frame);
    frameClock_ = clock;
    requestUpdate();
}

void ViewerWindow::FrameDue() {
    if (framePacing_.isActive()) return;
    const double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - lastFrameStart_).count();
    const double wait = FrameWaitSeconds(since, screen() != nullptr ? screen()->refreshRate() : 0.0);
    if (wait <= 0.0 && frameClock_ == FrameClock::CompositorCallbacks) {
        RunFrame();
        return;
    }
    // A late frame's successor still waits for the events that came meanwhile.
    framePacing_.start(std::chrono::milliseconds(static_cast<int>(std::ceil(wait * 1000.0))));
}

void ViewerWindow::RunFrame() {
    lastFrameStart_ = std::chrono::steady_clock::now();
    frame_();
    // Hidden, the window asks for nothing: its next exposure starts the frames again.
    if (!isExposed()) return;
    // Without a compositor's word, an update request would only add an idle gap after a late frame.
    if (frameClock_ == FrameClock::CompositorCallbacks) {
        requestUpdate();
    } else {
        FrameDue();
    }
}

// Frames go on at once rather than at an update request: Qt's Wayland platform keeps a request made
// while a late frame callback had the window hidden pending, and refuses every later one, until a
// frame drawn anew brings the next callback.
void ViewerWindow::exposeEvent(QExposeEvent*) {
    if (!isExposed()) return;
    if (frame_) {
        FrameDue();
    } else {
        RenderNow();
    }
}

bool ViewerWindow::event(QEvent* event) {
    if (event->type() == QEvent::UpdateRequest) {
        if (frame_) {
            FrameDue();
        } else {
            RenderNow();
        }
        return true;
    }
    if (event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
        ReleaseGl();
    }
    return QWindow::event(event);
}

void ViewerWindow::mousePressEvent(QMouseEvent* event) {
    if (MousePressed) MousePressed(*event);
    event->accept();
}

void ViewerWindow::mouseMoveEvent(QMouseEvent* event) {
    if (MouseMoved) MouseMoved(*event);
    event->accept();
}

void ViewerWindow::wheelEvent(QWheelEvent* event) {
    if (WheelTurned) WheelTurned(*event);
    event->accept();
}

void ViewerWindow::ReleaseGl() {
    if (!context_) return;
    if (renderer_) {
        // Without the native window any surface of the same format will do to free the objects.
        QOffscreenSurface fallback;
        bool current = handle() != nullptr && context_->makeCurrent(this);
        if (!current) {
            fallback.setFormat(context_->format());
            fallback.create();
            current = context_->makeCurrent(&fallback);
        }
        if (current) {
            renderer_.reset();
            context_->doneCurrent();
        } else {
            // Leaked on purpose: freeing needs a current context, and its objects die with this one anyway.
            static_cast<void>(renderer_.release());
        }
    }
    context_.reset();
}

}  // namespace orvalde
