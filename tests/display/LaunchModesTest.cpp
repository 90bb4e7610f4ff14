// The program as the system starts it: every launch mode's outcome, one saver at a time, keys from the
// X server, and a preview inside a window of another program.
#include "platform/InstanceLock.h"
#include "tests/support/KeyboardCheck.h"
#include "tests/support/ProgramUnderTest.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <set>

namespace orvalde {
namespace {

// Each test runs the program in a runtime folder of its own, so only its own instances meet.
class LaunchModes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        ASSERT_FALSE(qgetenv("ORVALDE_BIN_DIR").isEmpty());
    }

    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime_.path());
        environment.insert("XDG_CONFIG_HOME", runtime_.path());
        return environment;
    }

    std::unique_ptr<QProcess> Start(const QStringList& arguments, const QProcessEnvironment& environment) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->start(Program(), arguments);
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }

    // Whether a saver holds the lock of this test's session.
    bool SaverRunning() const {
        const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
        const bool taken = TakeFileInstanceLock("GLScene::ScreenSaver").heldElsewhere;
        if (old.isNull()) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            qputenv("XDG_RUNTIME_DIR", old);
        }
        return taken;
    }

    static void Key(const char* key) {
        ASSERT_EQ(QProcess::execute("xdotool", {"key", key}), 0) << "xdotool is needed (tools/setup installs it)";
    }

    QTemporaryDir runtime_;
};

TEST_F(LaunchModes, ModesWithoutAWindowEndAtOnceWithTheirStatus) {
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(x), 0);
    // A pixmap has an id as a window does, but is none.
    const xcb_pixmap_t pixmap = xcb_generate_id(x);
    xcb_create_pixmap(x, 24, pixmap, xcb_setup_roots_iterator(xcb_get_setup(x)).data->root, 8, 8);
    const std::uint32_t unused = xcb_generate_id(x);
    xcb_flush(x);

    QProcessEnvironment noDisplay = Environment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM"})
        noDisplay.remove(variable);
    struct Case { const char* name; QStringList arguments; bool display; int status; bool message; };
    const Case cases[] = {
        {"password change", {"/a", "1234"}, true, 0, false},
        {"password change without a display", {"/a", "1234"}, false, 0, false},
        {"preview of window 0", {"/p", "0"}, true, 1, true},
        {"preview of no integer", {"/p", "abc"}, true, 1, true},
        {"preview of an unused id", {"/p", QString::number(unused)}, true, 1, true},
        {"preview of a pixmap", {"/p", QString::number(pixmap)}, true, 1, true},
        // Its picture would cover the screen in a window no key closes.
        {"preview of the root window", {"/p", QString::number(xcb_setup_roots_iterator(xcb_get_setup(x)).data->root)},
         true, 1, true},
        {"saver without a display", {"/s"}, false, 1, true},
        {"preview without a display", {"/p", "5"}, false, 1, true},
        {"configuration without a display", {}, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto process = Start(c.arguments, c.display ? Environment() : noDisplay);
        ASSERT_TRUE(process->waitForFinished(15000));
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), c.status);
        const QByteArray error = process->readAllStandardError();
        if (c.message) {
            EXPECT_TRUE(error.startsWith("orvalde: ") && error.count('\n') == 1 && error.endsWith('\n')) << error.data();
        } else {
            EXPECT_TRUE(error.isEmpty()) << error.data();
        }
    }
    xcb_free_pixmap(x, pixmap);
    xcb_disconnect(x);
}

TEST_F(LaunchModes, HelpVersionAndUnknownOptionsAnswerOnTheTerminalAndOpenNoWindow) {
    struct Case { const char* name; QStringList arguments; int status; const char* out; const char* err; };
    const Case cases[] = {
        {"--help", {"--help"}, 0, "usage: orvalde [SWITCH [WINDOW]]\n", nullptr},
        {"-h", {"-h"}, 0, "usage: orvalde [SWITCH [WINDOW]]\n", nullptr},
        {"help beside hack options", {"--root", "--help"}, 0, "usage: orvalde [SWITCH [WINDOW]]\n", nullptr},
        {"--version", {"--version"}, 0, "orvalde 0.", nullptr},
        {"an unknown option", {"--wireframe"}, 2, nullptr, "orvalde: unknown option --wireframe (try --help)\n"},
        {"an unknown option after a launch switch", {"/s", "--speed=2"}, 2, nullptr,
         "orvalde: unknown option --speed=2 (try --help)\n"},
        {"a hack option beside a launch switch", {"/s", "--fps"}, 2, nullptr, "orvalde: unexpected argument \"/s\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto process = Start(c.arguments, Environment());
        ASSERT_TRUE(process->waitForFinished(15000)) << "a window opened instead";
        EXPECT_EQ(process->exitCode(), c.status);
        const QByteArray out = process->readAllStandardOutput();
        const QByteArray err = process->readAllStandardError();
        EXPECT_EQ(c.out ? out.startsWith(c.out) : out.isEmpty(), true) << out.data();
        EXPECT_EQ(c.err ? err == c.err : err.isEmpty(), true) << err.data();
    }
    EXPECT_FALSE(SaverRunning());
}

TEST_F(LaunchModes, WithoutOpenGl21TheSaverSaysSoInABoxAndEnds) {
    QProcessEnvironment environment = Environment();
    environment.insert("MESA_GL_VERSION_OVERRIDE", "1.4");
    const auto process = Start({"/s"}, environment);
    QString box;
    ASSERT_TRUE(WaitFor([&] {
        QProcess search;
        search.start("xdotool", {"search", "--name", "^orvalde$"});
        if (!search.waitForFinished() || search.exitCode() != 0) return false;
        box = QString::fromLatin1(search.readAllStandardOutput()).split('\n').front();
        return true;
    })) << "no message box";
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(box.toULongLong()).toImage();
    if (qEnvironmentVariableIsSet("ORVALDE_SCREENSHOTS"))
        shown.save(qEnvironmentVariable("ORVALDE_SCREENSHOTS") + "/opengl-message.png");
    EXPECT_FALSE(process->waitForFinished(300)) << "the box waits for the user";
    EXPECT_FALSE(SaverRunning()) << "the full-screen saver waits for the answer";
    ASSERT_TRUE(WaitFor([&] {
        QProcess::execute("xdotool", {"key", "Return"});
        return process->waitForFinished(300);
    }));
    EXPECT_EQ(process->exitCode(), 1);
}

TEST_F(LaunchModes, ConfigurationShowsTheDialogAndEndsWhenItIsClosed) {
    for (const QStringList& arguments : {QStringList{}, QStringList{"/c:5678"}}) {
        SCOPED_TRACE(arguments.isEmpty() ? "no argument" : arguments.front().toStdString());
        const auto process = Start(arguments, Environment());
        ASSERT_TRUE(WaitFor([] {
            QProcess search;
            search.start("xdotool", {"search", "--name", "^Config$"});
            return search.waitForFinished() && search.exitCode() == 0;
        }));
        EXPECT_FALSE(process->waitForFinished(300)) << "the dialog waits for the user";
        // The Close button holds the focus, so Return presses it.
        ASSERT_TRUE(WaitFor([&] {
            QProcess::execute("xdotool", {"key", "Return"});
            return process->waitForFinished(300);
        }));
        EXPECT_EQ(process->exitCode(), 0);
        EXPECT_TRUE(process->readAllStandardError().isEmpty());
    }
}

TEST_F(LaunchModes, OneSaverAtATimeEndedByACharacterKeyOnly) {
    const auto first = Start({"x"}, Environment());
    ASSERT_TRUE(WaitFor([&] { return SaverRunning(); }));
    const auto second = Start({"/s"}, Environment());
    ASSERT_TRUE(second->waitForFinished(15000)) << "a second saver ends at once";
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    // Killed outright, the first leaves the way free for the next.
    first->kill();
    first->waitForFinished();
    const auto third = Start({"/s"}, Environment());
    ASSERT_TRUE(WaitFor([&] { return SaverRunning(); }));
    // Keys come from the X server to whichever window has the focus; the grab brings them to the saver,
    // even after a click on the clock's viewer.
    ASSERT_TRUE(WaitFor([] { return KeyboardGrabbedElsewhere(); }));
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    ASSERT_EQ(QProcess::execute("xdotool", {"mousemove", QString::number(centre.x()), QString::number(centre.y()),
                                            "click", "1"}),
              0);
    for (const char* key : {"shift", "ctrl", "Left", "F1"}) {
        SCOPED_TRACE(key);
        Key(key);
        EXPECT_FALSE(third->waitForFinished(300));
    }
    Key("a");
    EXPECT_TRUE(third->waitForFinished(15000));
    EXPECT_EQ(third->exitCode(), 0);
}

TEST_F(LaunchModes, ALockThatCannotBeHadIsToldAndTheSaverRunsWithoutIt) {
    // No runtime folder, and a lock folder in the state folder that others could write into.
    QProcessEnvironment environment = Environment();
    environment.remove("XDG_RUNTIME_DIR");
    environment.insert("XDG_STATE_HOME", runtime_.filePath("state"));
    ASSERT_TRUE(QDir(runtime_.path()).mkpath("state/orvalde"));
    QFile::setPermissions(runtime_.filePath("state/orvalde"), QFileDevice::Permissions(0x7777));
    const auto saver = Start({"x"}, environment);
    ASSERT_TRUE(WaitFor([] { return KeyboardGrabbedElsewhere(); })) << "the saver runs";
    Key("a");
    ASSERT_TRUE(saver->waitForFinished(15000));
    EXPECT_EQ(saver->exitCode(), 0);
    EXPECT_TRUE(saver->readAllStandardError().contains("orvalde: running without the single-instance lock: "));
}

TEST_F(LaunchModes, TheFirstFrameOfTheSaverCoversTheScreen) {
    QProcessEnvironment environment = Environment();
    environment.insert("ORVALDE_REPORT_FIRST_FRAME", "1");
    const auto saver = Start({"/s"}, environment);
    ASSERT_TRUE(saver->waitForFinished(60000));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
    const QByteArray expected = QString("orvalde: size %1x%2\n").arg(pixels.width()).arg(pixels.height()).toLatin1();
    EXPECT_TRUE(saver->readAllStandardError().contains(expected)) << expected.data();
}

// A window of another program, made as xev makes its own: a window of its own inside it, and the map
// and configure requests of every other client's windows in it redirected to its owner, who ignores them.
class ForeignWindowFixture {
public:
    ForeignWindowFixture() : x_(xcb_connect(nullptr, nullptr)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x_)).data;
        id_ = xcb_generate_id(x_);
        const std::uint32_t attributes[] = {screen->white_pixel, kXevEventMask};
        xcb_create_window(x_, XCB_COPY_FROM_PARENT, id_, screen->root, 50, 50, 400, 300, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, attributes);
        inner_ = xcb_generate_id(x_);
        xcb_create_window(x_, XCB_COPY_FROM_PARENT, inner_, id_, 10, 10, 50, 50, 4, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL, &screen->black_pixel);
        xcb_map_window(x_, inner_);
        xcb_map_window(x_, id_);
        xcb_flush(x_);
    }
    ~ForeignWindowFixture() { xcb_disconnect(x_); }

    std::uint32_t Id() const { return id_; }
    void Resize(std::uint32_t width, std::uint32_t height) {
        const std::uint32_t size[] = {width, height};
        xcb_configure_window(x_, id_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        xcb_flush(x_);
    }
    void Destroy() {
        xcb_destroy_window(x_, id_);
        xcb_flush(x_);
    }
    // The first mapped child window that is not the owner's own, as x, y, width, height.
    std::optional<QRect> MappedChild() {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x_, xcb_query_tree(x_, id_), nullptr);
        if (tree == nullptr) return std::nullopt;
        std::optional<QRect> found;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
            if (children[i] == inner_) continue;
            auto* attributes = xcb_get_window_attributes_reply(x_, xcb_get_window_attributes(x_, children[i]), nullptr);
            auto* geometry = xcb_get_geometry_reply(x_, xcb_get_geometry(x_, children[i]), nullptr);
            if (attributes && geometry && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
                found = QRect(geometry->x, geometry->y, geometry->width, geometry->height);
            }
            std::free(attributes);
            std::free(geometry);
        }
        std::free(tree);
        return found;
    }
    // How many different colours the window shows in its top-left 152 x 112 pixels.
    int ColoursAtTopLeft() {
        auto* image = xcb_get_image_reply(
            x_, xcb_get_image(x_, XCB_IMAGE_FORMAT_Z_PIXMAP, id_, 0, 0, 152, 112, ~0u), nullptr);
        if (image == nullptr) return 0;
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image));
        const int count = xcb_get_image_data_length(image) / 4;
        const int colours = static_cast<int>(std::set<std::uint32_t>(pixels, pixels + count).size());
        std::free(image);
        return colours;
    }

private:
    static constexpr std::uint32_t kXevEventMask =
        XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS |
        XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
        XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_VISIBILITY_CHANGE |
        XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
        XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_PROPERTY_CHANGE;

    xcb_connection_t* x_;
    xcb_window_t id_ = 0;
    xcb_window_t inner_ = 0;
};

TEST_F(LaunchModes, APreviewLivesAndDiesInsideItsWindow) {
    ForeignWindowFixture preview;
    const auto process = Start({"/p", QString::number(preview.Id())}, Environment());
    EXPECT_TRUE(WaitFor([&] { return preview.MappedChild() == QRect(0, 0, 400, 300); }));
    // The still picture, not only the white of the window and the black of its own inner window.
    EXPECT_TRUE(WaitFor([&] { return preview.ColoursAtTopLeft() > 100; })) << preview.ColoursAtTopLeft();
    EXPECT_FALSE(SaverRunning()) << "a preview takes no lock";

    preview.Resize(640, 480);
    EXPECT_TRUE(WaitFor([&] { return preview.MappedChild() == QRect(0, 0, 640, 480); }));

    preview.Destroy();
    ASSERT_TRUE(process->waitForFinished(15000)) << "an orphaned preview ends";
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process->exitCode(), 0);
    EXPECT_EQ(process->readAllStandardError(), "");
}

// Processor seconds a process has used so far, user and system, from /proc.
double ProcessorSeconds(qint64 pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1.0;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which may hold spaces, start with the state (field 3).
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1.0;
    return (fields[11].toDouble() + fields[12].toDouble()) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Only the revealed clock animates: the still picture, the dialog and the preview wait for events.
TEST_F(LaunchModes, ModesThatShowNoAnimationTakeNoProcessor) {
    ForeignWindowFixture preview;
    struct Case { const char* name; QStringList arguments; std::function<bool()> shown; };
    const Case cases[] = {
        {"the still picture", {"x"}, [] { return KeyboardGrabbedElsewhere(); }},
        {"the configuration dialog", {"/c"},
         [] { return QProcess::execute("xdotool", {"search", "--name", "^Config$"}) == 0; }},
        {"the preview", {"/p", QString::number(preview.Id())},
         [&] { return preview.MappedChild() == QRect(0, 0, 400, 300); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto process = Start(c.arguments, Environment());
        EXPECT_TRUE(WaitFor(c.shown));
        QTest::qWait(500);
        const double before = ProcessorSeconds(process->processId());
        QTest::qWait(2000);
        const double used = ProcessorSeconds(process->processId()) - before;
        EXPECT_GE(before, 0.0);
        EXPECT_LT(used, 0.2) << "processor seconds in 2 s of waiting";
        process->kill();
        process->waitForFinished();
    }
}

}  // namespace
}  // namespace orvalde
