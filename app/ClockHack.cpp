#include "app/ClockHack.h"

#include "render/OpenGlCheck.h"
#include "render/ViewerWindow.h"

#include <QGuiApplication>
#include <QOpenGLPaintDevice>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>

namespace orvalde {

namespace {

// The frame timer counts whole milliseconds.
int FrameGapMilliseconds(int delayMicroseconds) { return (delayMicroseconds + 500) / 1000; }

// A window of its own, as the peers' hacks open one: 16:9, two thirds of the screen's width at most.
X11WindowSize OwnWindowSize(int screenWidthPx, int screenHeightPx) {
    const int width = std::min(1280, screenWidthPx * 2 / 3);
    const int height = std::min(width * 9 / 16, screenHeightPx * 2 / 3);
    return {width, height};
}

std::string Hex(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

}  // namespace

void DrawInDevicePixels() {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
}

ClockHack::ClockHack(const HackOptions& options, std::optional<std::uint32_t> target,
                     std::unique_ptr<X11WindowWatcher> watcher)
    : options_(options),
      target_(target),
      platform_(clock_, {"/s"}),
      secondTimer_(clock_, *qGuiApp),
      running_(platform_, secondTimer_),
      watcher_(std::move(watcher)) {
    // Nobody sees a box inside a screen saver: messages go to standard error.
    platform_.SetInteractive(false);
    OnError = [](const std::string& message) { std::fprintf(stderr, "orvalde: %s\n", message.c_str()); };
    form_.GLCadencer1.OnError = [this](const std::string& message) { OnError(message); };
    form_.OnShowViewer = [this] { viewer_->SetScene(&form_.GLScene1, form_.Scene.Camera); };

    // A top-level window of ours, unmanaged, moved into the given one: Qt keeps a child of a
    // foreign window unmapped, while its own top-level windows get their exposure as usual.
    // It keeps the visual Qt picks for the GL context: X lets a child's visual differ from its
    // parent's, and a window matching its context works on every GLX driver.
    viewer_ = std::make_unique<ViewerWindow>();
    viewer_->setObjectName("GLSceneViewer1");
    if (const std::optional<GlDialect>& dialect = ChosenOpenGl().dialect) viewer_->UseDialect(*dialect);
    if (options_.showFrameRate) viewer_->DrawOverlay = [this](int w, int h) { DrawFrameRate(w, h); };
    if (target_) {
        viewer_->setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
        // Sized within the context's limits before it is made: a window the driver cannot draw must never be
        // drawn on, not even once.
        Resized(X11WindowGeometry(*target_).value_or(X11WindowSize{640, 480}));
        viewer_->create();
        if (*target_ != X11RootWindow()) X11Reparent(static_cast<std::uint32_t>(viewer_->winId()), *target_);
        if (!watcher_) watcher_ = std::make_unique<X11WindowWatcher>(*target_);
        watcher_->OnResized = [this](X11WindowSize changed) { Resized(changed); };
        watcher_->OnDestroyed = [] { QGuiApplication::quit(); };
    } else {
        viewer_->setTitle("Orvalde");
        const QSize screen = viewer_->screen()->size();
        const X11WindowSize size = OwnWindowSize(screen.width(), screen.height());
        viewer_->resize(size.width, size.height);
        Resized(size);
        const auto follow = [this] { form_.FormResize(viewer_->width(), viewer_->height()); };
        QObject::connect(viewer_.get(), &QWindow::widthChanged, follow);
        QObject::connect(viewer_.get(), &QWindow::heightChanged, follow);
    }
    frames_.setSingleShot(true);
    frames_.setTimerType(Qt::PreciseTimer);
    frames_.setInterval(FrameGapMilliseconds(options_.delayMicroseconds));
    QObject::connect(&frames_, &QTimer::timeout, [this] { Frame(); });
}

ClockHack::~ClockHack() {
    frames_.stop();
    form_.FormDestroy();
}

bool ClockHack::Start() {
    try {
        form_.FormCreate();
    } catch (const std::exception& error) {
        OnError(error.what());
        return false;
    }
    // The move into the target fails when the target is gone: shown, ours would be a window of its own,
    // over everything and drawing for ever. Gone, the watcher's notice ends the program.
    const auto viewerId = static_cast<std::uint32_t>(viewer_->winId());
    if (target_ && *target_ != X11RootWindow() && X11ParentOf(viewerId) != target_) {
        if (!X11IsWindow(*target_)) return true;
        OnError("window 0x" + Hex(*target_) + " cannot hold the clock's window");
        return false;
    }
    viewer_->show();
    // On the bare root it stays below every other window, as the root's own picture would.
    if (target_ == X11RootWindow()) viewer_->lower();
    if (followRefreshRate_) {
        viewer_->RunFrames([this] { Frame(); }, ViewerWindow::FrameClock::RefreshPeriod);
    } else {
        frames_.start();
    }
    return true;
}

void ClockHack::Frame() {
    running_.Tick(viewer_.get());
    if (options_.showFrameRate) frameRate_.FrameShown(clock_.MonotonicSeconds());
    if (!followRefreshRate_) frames_.start();
}

// A window larger than the context can draw is clipped at the largest it can: the GL driver would
// fail on buffers of the whole window.
void ClockHack::Resized(X11WindowSize size) {
    const QSize drawn = QSize(size.width, size.height).boundedTo(viewer_->LargestSize());
    viewer_->setGeometry(0, 0, drawn.width(), drawn.height());
    form_.FormResize(drawn.width(), drawn.height());
}

void ClockHack::DrawFrameRate(int widthPx, int heightPx) {
    if (!overlay_) overlay_ = std::make_unique<QOpenGLPaintDevice>();
    overlay_->setSize(QSize(widthPx, heightPx));
    orvalde::DrawFrameRate(*overlay_, frameRate_.Rate(), viewer_->screen()->logicalDotsPerInch(), heightPx);
}

}  // namespace orvalde
