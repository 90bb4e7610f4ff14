// Hack mode as a screen-saver daemon runs it: the clock drawn into a window this test owns, given by
// --window-id or XSCREENSAVER_WINDOW, following its size, stopped and continued, ended by SIGTERM.
#include "tests/support/ForeignWindowFixture.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/Xdotool.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using orvalde::FoundWindow;
using orvalde::ForeignWindowFixture;
using orvalde::Program;
using orvalde::WaitFor;

constexpr std::uint32_t kMagenta = 0xff00ff;

xcb_connection_t* Connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// A plain X window filled with magenta by the server: whatever is not magenta was drawn by the hack.
ForeignWindowFixture::Shape Magenta(int width, int height) {
    return {.width = width, .height = height, .background = kMagenta};
}

xcb_atom_t Atom(const char* name) {
    xcb_connection_t* c = Connection();
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// What a window manager sends when the user closes a window with its title bar.
void AskToClose(std::uint32_t window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("WM_PROTOCOLS");
    message.data.data32[0] = Atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(Connection(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(Connection());
}

// The desktop's X resources (Xft.dpi and the like) set for one test and put back after it.
class XResources {
public:
    explicit XResources(const QByteArray& lines) {
        QProcess query;
        query.start("xrdb", {"-query"});
        EXPECT_TRUE(query.waitForFinished() && query.exitCode() == 0) << "xrdb is needed (tools/setup installs it)";
        saved_ = query.readAllStandardOutput();
        Load(saved_ + lines, "-merge");
    }
    ~XResources() { Load(saved_, "-load"); }

private:
    static void Load(const QByteArray& lines, const char* how) {
        QProcess xrdb;
        xrdb.start("xrdb", {how, "-nocpp", "-"});
        xrdb.write(lines);
        xrdb.closeWriteChannel();
        EXPECT_TRUE(xrdb.waitForFinished() && xrdb.exitCode() == 0) << "xrdb is needed (tools/setup installs it)";
    }
    QByteArray saved_;
};

// Covered by the clock: no magenta left, and most of it lit (the background picture is nowhere black).
bool ClockCovers(const QImage& image) {
    if (image.isNull()) return false;
    int magenta = 0;
    int lit = 0;
    int samples = 0;
    for (int y = 2; y < image.height(); y += 6) {
        for (int x = 2; x < image.width(); x += 6) {
            const QRgb p = image.pixel(x, y);
            magenta += (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) > 200) ? 1 : 0;
            lit += (qRed(p) + qGreen(p) + qBlue(p) > 24) ? 1 : 0;
            ++samples;
        }
    }
    return magenta == 0 && lit * 2 > samples;
}

// What a screen-saver daemon gives a hack: the display and its key, nothing else unless asked.
QProcessEnvironment CleanEnvironment() {
    QProcessEnvironment environment;
    environment.insert("DISPLAY", qEnvironmentVariable("DISPLAY"));
    if (qEnvironmentVariableIsSet("XAUTHORITY")) environment.insert("XAUTHORITY", qEnvironmentVariable("XAUTHORITY"));
    // A sanitizer build's settings are the test run's, not the desktop's.
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (qEnvironmentVariableIsSet(name)) environment.insert(name, qEnvironmentVariable(name));
    }
    return environment;
}

// Ends the hack as the daemons do (or a terminal, with SIGINT); it must be gone within a second, and,
// as the daemons' own hacks do, by that signal: XScreenSaver calls any other end abnormal.
void ExpectCleanStopOnSignal(QProcess& hack, int signal = SIGTERM) {
    QElapsedTimer clock;
    clock.start();
    kill(static_cast<pid_t>(hack.processId()), signal);
    EXPECT_TRUE(hack.waitForFinished(1000)) << "still running a second after the signal";
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(hack.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(hack.exitCode(), signal) << hack.readAllStandardError().toStdString();
}

struct GivenWindowCase {
    const char* name;
    std::function<QStringList(std::uint32_t)> arguments;
    std::function<void(QProcessEnvironment&, std::uint32_t)> environment;
    int stop;
};

TEST(HackMode, DrawsIntoTheGivenWindowEachWayAndEndsOnSigtermAndSigint) {
    const GivenWindowCase cases[] = {
        {"--window-id in hex", [](std::uint32_t id) { return QStringList{"--window-id", "0x" + QString::number(id, 16)}; },
         [](QProcessEnvironment&, std::uint32_t) {}, SIGTERM},
        {"-window-id in decimal, ended by SIGINT",
         [](std::uint32_t id) { return QStringList{"-window-id", QString::number(id)}; },
         [](QProcessEnvironment&, std::uint32_t) {}, SIGINT},
        {"XSCREENSAVER_WINDOW with --root", [](std::uint32_t) { return QStringList{"--root"}; },
         [](QProcessEnvironment& e, std::uint32_t id) { e.insert("XSCREENSAVER_WINDOW", "0x" + QString::number(id, 16)); },
         SIGTERM},
    };
    for (const GivenWindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        ForeignWindowFixture window(Magenta(320, 240));
        QProcessEnvironment environment = CleanEnvironment();
        c.environment(environment, window.Id());
        QProcess hack;
        hack.setProcessEnvironment(environment);
        hack.start(Program(), c.arguments(window.Id()));
        ASSERT_TRUE(hack.waitForStarted());
        EXPECT_TRUE(WaitFor([&] { return ClockCovers(window.Grab()); }, 30000)) << "the clock never filled the window";
        ExpectCleanStopOnSignal(hack, c.stop);
    }
}

TEST(HackMode, FillsTheGivenWindowPixelForPixelAtEveryDesktopScale) {
    struct ScaleCase { const char* name; const char* variable; const char* value; QByteArray resources; };
    const ScaleCase cases[] = {
        {"QT_SCALE_FACTOR 1.5", "QT_SCALE_FACTOR", "1.5", {}},
        {"QT_SCALE_FACTOR 2", "QT_SCALE_FACTOR", "2", {}},
        {"Xft.dpi 192", nullptr, nullptr, "Xft.dpi: 192\n"},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const XResources resources(c.resources);
        ForeignWindowFixture window(Magenta(501, 333));
        QProcessEnvironment environment = CleanEnvironment();
        if (c.variable != nullptr) environment.insert(c.variable, c.value);
        QProcess hack;
        hack.setProcessEnvironment(environment);
        hack.start(Program(), {"--window-id", QString::number(window.Id()), "--fps"});
        ASSERT_TRUE(hack.waitForStarted());
        EXPECT_TRUE(WaitFor([&] { return ClockCovers(window.Grab()); }, 30000)) << "the clock never filled the window";
        EXPECT_EQ(window.Children(), std::vector<QRect>{QRect(0, 0, 501, 333)}) << "the clock's window is not the given size";
        if (qEnvironmentVariableIsSet("ORVALDE_SCREENSHOTS"))
            window.Grab().save(qEnvironmentVariable("ORVALDE_SCREENSHOTS") + "/hidpi-" + QString(c.name).replace(' ', '-') + ".png");
        window.Resize(640, 360);
        EXPECT_TRUE(WaitFor([&] { return window.Children() == std::vector<QRect>{QRect(0, 0, 640, 360)}; }, 5000))
            << "the clock's window did not follow";
        ExpectCleanStopOnSignal(hack);
    }
}

QSize OuterSize(std::uint32_t window) {
    xcb_connection_t* c = Connection();
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    const QSize size = geometry != nullptr ? QSize(geometry->width, geometry->height) : QSize();
    std::free(geometry);
    return size;
}

TEST(HackMode, HackOptionsAloneOpenAWindowOfTheirOwnThatEndsTheHackWhenClosed) {
    // -window is how the hacks of XScreenSaver are asked for one by hand.
    for (const char* option : {"--fps", "-window"}) {
        SCOPED_TRACE(option);
        QProcess hack;
        hack.setProcessEnvironment(CleanEnvironment());
        hack.start(Program(), {option});
        ASSERT_TRUE(hack.waitForStarted());
        std::uint32_t own = 0;
        ASSERT_TRUE(WaitFor([&] {
            own = FoundWindow({"--pid", QString::number(hack.processId()), "--name", "^Orvalde$"});
            return own != 0;
        }, 30000)) << "no window of its own";
        const QSize screen = QGuiApplication::primaryScreen()->size();
        const QSize size = OuterSize(own);
        EXPECT_TRUE(size.width() < screen.width() && size.height() < screen.height())
            << "full screen, " << size.width() << "x" << size.height() << ", as a saver, not a window of its own";
        const auto grab = [own] { return QGuiApplication::primaryScreen()->grabWindow(own).toImage(); };
        EXPECT_TRUE(WaitFor([&] { return ClockCovers(grab()); }, 30000)) << "the clock never filled its window";
        AskToClose(own);
        EXPECT_TRUE(hack.waitForFinished(5000)) << "still running after its window was closed";
        EXPECT_EQ(hack.exitCode(), 0) << hack.readAllStandardError().toStdString();
    }
}

// The drivers of older machines, as Mesa plays them: its version overrides limit what a context offers.
TEST(HackMode, DrawsAndMovesOnTheOlderOpenGls) {
    struct OldCase { const char* name; std::vector<std::pair<const char*, const char*>> environment; };
    const OldCase cases[] = {
        {"OpenGL 2.1", {{"MESA_GL_VERSION_OVERRIDE", "2.1"}, {"MESA_GLSL_VERSION_OVERRIDE", "120"}}},
        {"OpenGL ES 2.0 through EGL", {{"ORVALDE_GL", "es2"}, {"MESA_GLES_VERSION_OVERRIDE", "2.0"}}},
    };
    for (const OldCase& c : cases) {
        SCOPED_TRACE(c.name);
        ForeignWindowFixture window(Magenta(320, 240));
        QProcessEnvironment environment = CleanEnvironment();
        for (const auto& [name, value] : c.environment) environment.insert(name, value);
        QProcess hack;
        hack.setProcessEnvironment(environment);
        hack.start(Program(), {"--window-id", QString::number(window.Id()), "--delay", "0"});
        ASSERT_TRUE(hack.waitForStarted());
        EXPECT_TRUE(WaitFor([&] { return ClockCovers(window.Grab()); }, 30000)) << "the clock never filled the window";
        const QImage first = window.Grab();
        EXPECT_TRUE(WaitFor([&] { return window.Grab() != first; }, 5000)) << "the clock stands still";
        ExpectCleanStopOnSignal(hack);
    }
}

TEST(HackMode, WithoutEnoughOpenGlItSaysSoOnOneLineAndEnds) {
    struct MissingCase { const char* name; const char* variable; const char* value; const char* says; };
    const MissingCase cases[] = {
        {"OpenGL 1.4", "MESA_GL_VERSION_OVERRIDE", "1.4",
         "orvalde: the clock needs OpenGL 2.1 or OpenGL ES 2.0; this display offers OpenGL 1.4"},
        {"an OpenGL no one offers", "ORVALDE_GL", "4.6", "orvalde: ORVALDE_GL takes 3.3, 3.0, 2.1, es3 or es2"},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir runtime;
        ASSERT_TRUE(runtime.isValid());
        QProcessEnvironment environment = CleanEnvironment();
        environment.insert(c.variable, c.value);
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        QProcess hack;
        hack.setProcessEnvironment(environment);
        hack.start(Program(), {"--root"});
        EXPECT_TRUE(hack.waitForFinished(15000)) << "it goes on without the OpenGL it needs";
        EXPECT_EQ(hack.exitCode(), 1);
        const QByteArray message = hack.readAllStandardError();
        EXPECT_TRUE(message.startsWith(c.says)) << message.toStdString();
        EXPECT_EQ(message.count('\n'), 1) << message.toStdString();
    }
}

// The process of the session bus D-Bus started for this display on demand (dbus-launch --autolaunch
// marks it with a selection of the display); 0 when there is none.
std::uint32_t LaunchedBusPid() {
    QFile machineId("/etc/machine-id");
    if (!machineId.open(QIODevice::ReadOnly)) return 0;
    const passwd* user = getpwuid(getuid());
    const QByteArray selection =
        "_DBUS_SESSION_BUS_SELECTION_" + QByteArray(user ? user->pw_name : "") + "_" + machineId.readAll().trimmed();
    xcb_connection_t* c = Connection();
    auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(selection.size()),
                                                          selection.constData()), nullptr);
    auto* pidAtom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 21, "_DBUS_SESSION_BUS_PID"), nullptr);
    auto* owner = atom ? xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr) : nullptr;
    std::uint32_t pid = 0;
    if (owner && owner->owner != 0 && pidAtom) {
        auto* property = xcb_get_property_reply(
            c, xcb_get_property(c, 0, owner->owner, pidAtom->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid = property && xcb_get_property_value_length(property) == 4
                  ? *static_cast<const std::uint32_t*>(xcb_get_property_value(property))
                  : 1;  // a bus whose process is not told
        std::free(property);
    }
    std::free(owner);
    std::free(pidAtom);
    std::free(atom);
    return pid;
}

// A daemon starts a hack every few minutes: a bus each one left would pile up.
TEST(HackMode, LeavesNoSessionBusBehind) {
    ASSERT_EQ(LaunchedBusPid(), 0u) << "a bus of the display's own is running already";
    ForeignWindowFixture window(Magenta(160, 120));
    QProcess hack;
    hack.setProcessEnvironment(CleanEnvironment());
    hack.start(Program(), {"--window-id", QString::number(window.Id())});
    ASSERT_TRUE(hack.waitForStarted());
    EXPECT_TRUE(WaitFor([&] { return ClockCovers(window.Grab()); }, 30000));
    ExpectCleanStopOnSignal(hack);
    const std::uint32_t bus = LaunchedBusPid();
    EXPECT_EQ(bus, 0u) << "a session bus was started and outlives the hack";
    if (bus > 1) kill(static_cast<pid_t>(bus), SIGTERM);
}

TEST(HackMode, FollowsTheWindowSizeAndGoesOnAfterStopAndContinue) {
    ForeignWindowFixture window(Magenta(200, 150));
    QProcess hack;
    hack.setProcessEnvironment(CleanEnvironment());
    hack.start(Program(), {"--window-id", QString::number(window.Id()), "--delay", "10000"});
    ASSERT_TRUE(hack.waitForStarted());
    ASSERT_TRUE(WaitFor([&] { return ClockCovers(window.Grab()); }, 30000));

    window.Resize(420, 300);
    EXPECT_TRUE(WaitFor([&] { return ClockCovers(window.Grab()); }, 5000)) << "the grown window is not filled";

    // Stopped as while an unlock dialog is up: nothing changes, then drawing goes on at once.
    kill(static_cast<pid_t>(hack.processId()), SIGSTOP);
    QThread::msleep(1500);
    const QImage stopped = window.Grab();
    kill(static_cast<pid_t>(hack.processId()), SIGCONT);
    EXPECT_TRUE(WaitFor([&] { return window.Grab() != stopped; }, 1000)) << "no new frame after SIGCONT";
    ExpectCleanStopOnSignal(hack);
}

// The windows made on the screen while it watches, as X tells a second client that watches the root.
class WindowsMade {
public:
    WindowsMade() : connection_(xcb_connect(nullptr, nullptr)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~WindowsMade() { xcb_disconnect(connection_); }
    // The longest side any of them had when it was made.
    int LongestSide() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7f) == XCB_CREATE_NOTIFY) {
                const auto* made = reinterpret_cast<xcb_create_notify_event_t*>(event);
                longest_ = std::max({longest_, int(made->width), int(made->height)});
            }
            std::free(event);
        }
        return longest_;
    }

private:
    xcb_connection_t* connection_;
    int longest_ = 0;
};

// X lets a window grow to 32767 pixels a side, past what a GL driver draws; the hack draws what it can,
// and makes no window of its own larger than that: a driver made to draw on one crashes in its next frame.
TEST(HackMode, AWindowLargerThanTheContextCanDrawIsClippedNotACrash) {
    struct LargeCase { const char* name; bool largeFromTheStart; };
    const LargeCase cases[] = {{"grown while the clock draws", false}, {"that large before the hack starts", true}};
    for (const LargeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ForeignWindowFixture window(Magenta(c.largeFromTheStart ? 32767 : 160, c.largeFromTheStart ? 32767 : 120));
        WindowsMade made;
        QProcess hack;
        hack.setProcessEnvironment(CleanEnvironment());
        hack.start(Program(), {"--window-id", QString::number(window.Id())});
        ASSERT_TRUE(hack.waitForStarted());
        if (c.largeFromTheStart) {
            EXPECT_TRUE(WaitFor([&] { return !window.Children().empty(); }, 30000)) << "no window of its own";
        } else {
            EXPECT_TRUE(WaitFor([&] { return ClockCovers(window.Grab()); }, 30000));
            window.Resize(32767, 32767);
        }
        EXPECT_FALSE(hack.waitForFinished(5000)) << "ended with status " << hack.exitCode() << " (signal "
                                                 << (hack.exitStatus() == QProcess::CrashExit) << ")";
        EXPECT_LT(made.LongestSide(), 32767) << "the hack made a window larger than its context draws";
        // A frame that large takes a software rasteriser many seconds, so the test does not wait for SIGTERM.
        hack.kill();
        hack.waitForFinished();
    }
}

// A daemon may destroy its window while the hack is still starting: the hack ends all the same, never
// drawing on in a window of its own over the desktop. Destroyed at moments across its start.
TEST(HackMode, AWindowDestroyedDuringStartUpEndsTheHack) {
    for (int delayMs = 0; delayMs <= 1000; delayMs += 100) {
        SCOPED_TRACE(delayMs);
        auto window = std::make_unique<ForeignWindowFixture>(Magenta(160, 120));
        QProcess hack;
        hack.setProcessEnvironment(CleanEnvironment());
        QElapsedTimer clock;
        hack.start(Program(), {"--window-id", QString::number(window->Id())});
        ASSERT_TRUE(hack.waitForStarted());
        clock.start();
        while (clock.elapsed() < delayMs) QThread::msleep(5);
        window.reset();
        EXPECT_TRUE(hack.waitForFinished(10000)) << "orphaned: still drawing ten seconds after its window went";
        EXPECT_EQ(hack.exitStatus(), QProcess::NormalExit);
        EXPECT_TRUE(hack.exitCode() == 0 || hack.exitCode() == 1) << hack.exitCode();
        if (hack.state() != QProcess::NotRunning) {
            hack.kill();
            hack.waitForFinished();
        }
    }
}

TEST(HackMode, ABadOptionOrATargetThatIsNoWindowEndsWithOneLine) {
    // A pixmap has an id and a geometry as a window does, but is none.
    xcb_connection_t* c = Connection();
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, 24, pixmap, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, 64, 64);
    xcb_flush(c);
    struct Case { const char* name; QStringList arguments; int status; const char* says; };
    const Case cases[] = {
        {"a delay that is no number", {"--root", "--delay", "soon"}, 2, "--delay"},
        // The frame gap in milliseconds would overflow, and the clock stop for good.
        {"a delay just short of the largest int", {"--root", "--delay", "2147483147"}, 2, "--delay"},
        {"a pixmap for the window", {"--window-id", QString::number(pixmap)}, 1, "no window"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QProcess hack;
        hack.setProcessEnvironment(CleanEnvironment());
        hack.start(Program(), k.arguments);
        if (!hack.waitForFinished(10000)) {
            hack.kill();
            hack.waitForFinished();
        }
        EXPECT_EQ(hack.exitCode(), k.status);
        const QByteArray message = hack.readAllStandardError();
        EXPECT_TRUE(message.contains(k.says)) << message.toStdString();
        // Qt may add a word of its own about the clean environment.
        EXPECT_EQ(message.count("orvalde: "), 1) << message.toStdString();
    }
    xcb_free_pixmap(c, pixmap);
    xcb_flush(c);
}

}  // namespace
