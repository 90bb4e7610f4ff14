// The floor for the start-up benchmark: a plain OpenGL window that only clears to black.
// It prints the seconds from process start to its first frame shown and, with --frames N, the frame
// rate of N more clear-only frames at --size WxH; the clock is measured against both.
#include "bench/report/FrameReport.h"
#include "render/OpenGlCheck.h"

#include <QExposeEvent>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr const char* kUsage = "usage: orvalde-floor-window [--frames N] [--size WxH]\n";

struct FloorOptions {
    int frames = 0;
    // The main window's own size, so the default run compares like with like.
    int width = 781;
    int height = 584;
};

bool ParseOptions(int argc, char** argv, FloorOptions& options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            options.frames = std::atoi(argv[++i]);
            if (options.frames < 0) return false;
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2) return false;
            if (options.width <= 0 || options.height <= 0) return false;
        } else {
            return false;
        }
    }
    return true;
}

class FloorWindow : public QWindow {
public:
    explicit FloorWindow(int framesToRun) : report_("floor", framesToRun) {
        setSurfaceType(QSurface::OpenGLSurface);
        // The surface the clock's viewer asks for where ORVALDE_GL names one, and its first choice otherwise.
        const char* forced = std::getenv("ORVALDE_GL");
        const auto dialect = orvalde::DialectNamed(forced != nullptr ? forced : "");
        setFormat(orvalde::SurfaceFormatFor(dialect.value_or(orvalde::kOpenGl33Core)));
        // Frames back to back from the event loop, as the clock's main window runs them.
        QObject::connect(&frames_, &QTimer::timeout, this, [this] { RenderNow(); });
    }

protected:
    void exposeEvent(QExposeEvent*) override {
        if (!isExposed()) return;
        RenderNow();
        if (!frames_.isActive()) frames_.start(0);
    }

private:
    void RenderNow() {
        if (done_ || !isExposed()) return;
        if (!context_) {
            context_ = std::make_unique<QOpenGLContext>();
            context_->setFormat(requestedFormat());
            if (!context_->create()) {
                std::fputs("floor: cannot create an OpenGL context\n", stderr);
                QCoreApplication::exit(1);
                done_ = true;
                return;
            }
        }
        if (!context_->makeCurrent(this)) return;
        QOpenGLFunctions* gl = context_->functions();
        const double ratio = devicePixelRatio();
        const int widthPx = qRound(width() * ratio);
        const int heightPx = qRound(height() * ratio);
        gl->glViewport(0, 0, widthPx, heightPx);
        gl->glClearColor(0.f, 0.f, 0.f, 1.f);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        context_->swapBuffers(this);
        gl->glFinish();
        if (report_.FrameShown(widthPx, heightPx)) {
            done_ = true;
            frames_.stop();
            QCoreApplication::quit();
        }
    }

    orvalde::FrameReport report_;
    std::unique_ptr<QOpenGLContext> context_;
    QTimer frames_;
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    FloorOptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    orvalde::PrepareOpenGlPlatform();
    QGuiApplication application(argc, argv);
    FloorWindow window(options.frames);
    window.setGeometry(0, 0, options.width, options.height);
    window.show();
    return application.exec();
}
