/*
 * Runs the program as a child that draws the clock into a window named by its parent. After the
 * display and OpenGL checks, the event loop reads standard input, cuts it into lines and hands
 * each valid one to one object. That object builds a ClockHack on the first window line and turns
 * later pointer lines into calls on its form. Answers, boxes and errors go back as lines on
 * standard output, so nothing else may be printed there.
 */
#include "app/DrawingForLocker.h"

#include "app/ClockHack.h"
#include "app/DrawingLines.h"
#include "app/ErrorReport.h"
#include "app/FrameReportHook.h"
#include "platform/DisplayCheck.h"
#include "platform/KeepLibraries.h"
#include "platform/ParentWatch.h"
#include "platform/SessionBus.h"
#include "platform/StopSignals.h"
#include "render/OpenGlCheck.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace orvalde {

namespace {

constexpr std::string_view kSwitch = "--draw-for-locker";

// The whole text must be a number: "123x" is refused because parsing stops before its end. Ids up
// to 1 are refused too, since 1 is the init process and not a locker.
std::optional<pid_t> ParentId(std::string_view text) {
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
    if (error != std::errc() || end != text.data() + text.size() || pid <= 1) return std::nullopt;
    return pid;
}

// Standard output is a pipe here and therefore fully buffered; without the flush a short line
// would wait in this process while the locker waits for it.
void Tell(const DrawingLine& line) {
    const std::string text = WriteDrawingLine(line);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// The clock for the locker: built once the window is known, then fed the pointer input.
class DrawingForLocker {
public:
    // The first window line builds the clock and later ones are ignored, so one process serves one
    // window for its whole life. Pointer lines that come before it are dropped, as there is no
    // form to take them.
    void Take(const LockerLine& line) {
        if (const auto* into = std::get_if<TargetWindow>(&line)) {
            if (!hack_) Start(into->window);
            return;
        }
        if (!hack_) return;
        TForm1& form = hack_->Form();
        ReportingErrors(hack_->Services(), [&] {
            if (const auto* press = std::get_if<PointerPressed>(&line)) {
                form.GLSceneViewer1MouseDown(press->button, press->shift, press->x, press->y);
            } else if (const auto* move = std::get_if<PointerMoved>(&line)) {
                form.GLSceneViewer1MouseMove(move->shift, move->x, move->y);
            } else if (const auto* wheel = std::get_if<WheelTurned>(&line)) {
                form.FormMouseWheel(wheel->shift, wheel->delta);
            }
        });
    }

private:
    void Start(std::uint32_t window) {
        HackOptions options;
        options.windowId = window;
        hack_ = std::make_unique<ClockHack>(options, window);
        hack_->FollowTheRefreshRate();
        // The locker shows the boxes, over the saver, as the one-process saver did.
        hack_->Services().OnBox = [](const std::string& text, bool error) { Tell(BoxToShow{text, error}); };
        // Replaces the standard error handler that ClockHack's constructor set. Both handlers are
        // in place before Start, because start-up can already fail.
        hack_->OnError = [](const std::string& message) { Tell(BoxToShow{ErrorBoxText(message), true}); };
        ReportFramesIfAsked(hack_->Running(), hack_->Viewer(), [] { Tell(FramesReported{}); });
        // A failed start-up leaves the window black, as it leaves the viewer hidden: this process stays.
        hack_->Start();
    }

    std::unique_ptr<ClockHack> hack_;
};

}  // namespace

// Gives none only when the switch is absent, so the caller can go on with its normal start. A bad
// command line gives 2, a failed check gives 1, and otherwise the event loop's status is returned.
std::optional<int> RunDrawingForLockerIfAsked(int& argc, char** argv) {
    if (argc < 2 || argv[1] != kSwitch) return std::nullopt;
    const std::optional<pid_t> locker = argc == 3 ? ParentId(argv[2]) : std::nullopt;
    if (!locker) {
        std::fprintf(stderr, "orvalde: %s takes the id of the locker that started it\n", kSwitch.data());
        return 2;
    }
    if (!EndWithParent(*locker)) return 1;
    // The locker's window is an X11 window, and its size is in device pixels.
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Qt reads these variables while the application object is made, so they must be set before
    // it.
    DrawInDevicePixels();
    if (const std::optional<std::string> missing = MissingDisplay()) {
        std::fprintf(stderr, "orvalde: %s\n", missing->c_str());
        return 1;
    }
    StartNoSessionBus();
    PrepareOpenGlPlatform();
    QGuiApplication application(argc, argv);
    // The end is decided by the locker's pipe, a stop signal or the loss of the target window, not
    // by Qt counting its open windows.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    ReportStartupStep("drawing-application");
    if (const std::optional<std::string> missing = MissingOpenGl()) {
        Tell(OpenGlMissing{*missing});
        return 1;
    }
    Tell(OpenGlReady{});
    ReportStartupStep("opengl-check");

    // Declared after the application, so it is destroyed before it: the clock's window and timers
    // need a living QGuiApplication.
    DrawingForLocker drawing;
    LineCutter lines;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char bytes[4096];
        const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
        // An interrupted read took nothing; the notifier fires again while input is still waiting.
        if (count < 0 && errno == EINTR) return;
        // The locker closed its end: it is gone, or ends the saver.
        if (count <= 0) {
            // A closed pipe stays readable, so an enabled notifier would keep firing until the
            // loop ends.
            input.setEnabled(false);
            QGuiApplication::quit();
            return;
        }
        // A read may end in the middle of a line; the rest waits in the cutter for the next read.
        // Lines that do not parse are skipped.
        lines.Add(std::string_view(bytes, static_cast<std::size_t>(count)));
        while (const std::optional<std::string> text = lines.Next()) {
            if (const std::optional<LockerLine> line = ReadLockerLine(*text)) drawing.Take(*line);
        }
    });
    // Leaving the loop, instead of exiting at once, lets ClockHack's destructor run and undo the
    // form's start-up.
    StopSignals stop([](int) { QGuiApplication::quit(); });
    const int status = QGuiApplication::exec();
    KeepLibrariesForLeakReports();
    return status;
}

}  // namespace orvalde
