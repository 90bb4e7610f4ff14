#include "app/HackMode.h"

#include "app/FrameRateOverlay.h"
#include "app/RunningClock.h"
#include "app/ThreadSecondTimer.h"
#include "host/HackOptions.h"
#include "host/PrintableText.h"
#include "platform/DisplayCheck.h"
#include "platform/KeepLibraries.h"
#include "platform/QtPlatform.h"
#include "platform/SessionBus.h"
#include "platform/StopSignals.h"
#include "platform/SystemClock.h"
#include "platform/wayland/WaylandSession.h"
#include "platform/x11/X11Window.h"
#include "render/OpenGlCheck.h"
#include "render/ViewerWindow.h"

#include <QGuiApplication>
#include <QOpenGLPaintDevice>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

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

// The given window's size is in device pixels, and so is everything drawn into it: Qt must not
// scale its geometry by a desktop factor (QT_SCALE_FACTOR, Xft.dpi) as if it were in logical units.
void DrawInDevicePixels() {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
}

// The clock drawn into a window it does not own: the scene runs as with /s, in a child window that
// covers the given one and follows its size. Nothing here grabs input, locks or ends on a key.
// Without a target it runs in a top-level window of its own, which ends the program when closed.
class ClockHack {
public:
    // The watcher of the target window, made before the window was looked up.
    ClockHack(const HackOptions& options, std::optional<std::uint32_t> target,
              std::unique_ptr<X11WindowWatcher> watcher);
    ~ClockHack();
    ClockHack(const ClockHack&) = delete;
    ClockHack& operator=(const ClockHack&) = delete;

    // Start-up as with /s; false, with the reason on standard error, when it fails. A target that went
    // away meanwhile is no failure: the clock is never shown, and the loop ends on the watcher's notice.
    bool Start();

private:
    void Frame();
    void Resized(X11WindowSize size);
    void DrawFrameRate(int widthPx, int heightPx);

    HackOptions options_;
    std::optional<std::uint32_t> target_;
    SystemClock clock_;
    QtPlatform platform_;
    ThreadSecondTimer secondTimer_;
    RunningClock running_;
    TForm1& form_ = running_.Form();
    std::unique_ptr<ViewerWindow> viewer_;
    std::unique_ptr<X11WindowWatcher> watcher_;
    QTimer frames_;
    FrameRateMeter frameRate_;
    std::unique_ptr<QOpenGLPaintDevice> overlay_;
};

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
    form_.GLCadencer1.OnError = [](const std::string& message) { std::fprintf(stderr, "orvalde: %s\n", message.c_str()); };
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
        std::fprintf(stderr, "orvalde: %s\n", error.what());
        return false;
    }
    // The move into the target fails when the target is gone: shown, ours would be a window of its own,
    // over everything and drawing for ever. Gone, the watcher's notice ends the program.
    const auto viewerId = static_cast<std::uint32_t>(viewer_->winId());
    if (target_ && *target_ != X11RootWindow() && X11ParentOf(viewerId) != target_) {
        if (!X11IsWindow(*target_)) return true;
        std::fprintf(stderr, "orvalde: window 0x%x cannot hold the clock's window\n", *target_);
        return false;
    }
    viewer_->show();
    // On the bare root it stays below every other window, as the root's own picture would.
    if (target_ == X11RootWindow()) viewer_->lower();
    frames_.start();
    return true;
}

void ClockHack::Frame() {
    running_.Tick(viewer_.get());
    if (options_.showFrameRate) frameRate_.FrameShown(clock_.MonotonicSeconds());
    frames_.start();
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

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// How the hack ended: its exit status, or the stop signal that ended it.
struct HackEnd {
    int status = 0;
    int signal = 0;
};

HackEnd RunHack(const HackOptions& options, int& argc, char** argv) {
    PrepareOpenGlPlatform();
    QGuiApplication application(argc, argv);
    std::optional<std::uint32_t> target;
    if (!options.ownWindow) target = options.windowId.value_or(X11RootWindow());
    // Watched before it is looked up: a window destroyed in between is then either not found or seen
    // going, never missed. A pixmap has a geometry too, but is no window.
    std::unique_ptr<X11WindowWatcher> watcher;
    if (target) watcher = std::make_unique<X11WindowWatcher>(*target);
    if (target && (!watcher->Watching() || !X11IsWindow(*target) || !X11WindowGeometry(*target))) {
        std::fprintf(stderr, "orvalde: there is no window 0x%x to draw into\n", *target);
        return {1, 0};
    }
    if (const std::optional<std::string> missing = MissingOpenGl()) {
        std::fprintf(stderr, "orvalde: %s\n", missing->c_str());
        return {1, 0};
    }
    ClockHack hack(options, target, std::move(watcher));
    HackEnd end;
    StopSignals stop([&end](int signal) {
        end.signal = signal;
        QCoreApplication::exit(0);
    });
    if (!hack.Start()) return {1, 0};
    end.status = application.exec();
    KeepLibrariesForLeakReports();
    return end;
}

}  // namespace

std::optional<int> RunHackModeIfAsked(int& argc, char** argv) {
    const HackLaunch launch =
        ReadHackLaunch(std::vector<std::string>(argv + 1, argv + argc), Environment("XSCREENSAVER_WINDOW"));
    if (!launch.hackMode) return std::nullopt;
    if (!launch.error.empty()) {
        std::fprintf(stderr, "orvalde: %s\n", launch.error.c_str());
        return 2;
    }
    if (const std::optional<std::string> refusal = X11OnlyRefusal("hack mode", ReadSessionEnvironment())) {
        std::fprintf(stderr, "orvalde: %s\n", refusal->c_str());
        return 1;
    }
    // Window ids are X11 ids, whatever platform the desktop session would pick for Qt.
    qputenv("QT_QPA_PLATFORM", "xcb");
    DrawInDevicePixels();
    if (const std::optional<std::string> missing = MissingDisplay()) {
        std::fprintf(stderr, "orvalde: hack mode: %s\n", PrintableText(*missing).c_str());
        return 1;
    }
    StartNoSessionBus();
    // Cleaned up first, then ended as the hacks end: a daemon that sent SIGTERM sees death by SIGTERM.
    const HackEnd end = RunHack(launch.options, argc, argv);
    if (end.signal != 0) DieBySignal(end.signal);
    return end.status;
}

}  // namespace orvalde
