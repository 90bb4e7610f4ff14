// The program as the system starts it: every launch mode's outcome, one saver at a time, keys from the
// X server, and a preview inside a window of another program.
#include "platform/InstanceLock.h"
#include "tests/support/ForeignWindowFixture.h"
#include "tests/support/KeyboardCheck.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/Xdotool.h"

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

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace orvalde {
namespace {

// Each test runs the program in a runtime folder of its own, so only its own instances meet.
class LaunchModes : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no program is started with an
    // unusable runtime folder or without a known program folder.
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        ASSERT_FALSE(BinDir().isEmpty());
    }

    // Everything else, the display included, is inherited from the test's own environment. Each
    // call returns a fresh copy, which a test may change without touching another start.
    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime_.path());
        environment.insert("XDG_CONFIG_HOME", runtime_.path());
        return environment;
    }

    // The caller owns the process, and destroying a QProcess kills a program that still runs, so a
    // test that returns early leaves none behind. A failed start is recorded but still returns the
    // object.
    std::unique_ptr<QProcess> Start(const QStringList& arguments, const QProcessEnvironment& environment) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->start(Program(), arguments);
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }

    // Whether a saver holds the lock of this test's session.
    bool SaverRunning() const {
        // The lock is tried from inside the test process, whose own runtime folder is another one,
        // so the variable points to the test's folder for the length of the call and is put back
        // afterwards.
        const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
        const bool taken = TakeFileInstanceLock("GLScene::ScreenSaver").heldElsewhere;
        // A null value means the variable was not set at all; it is removed again, since an empty
        // one would be a different state.
        if (old.isNull()) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            qputenv("XDG_RUNTIME_DIR", old);
        }
        return taken;
    }

    // GoogleTest makes a new fixture object for each test, so each gets a new folder. It is
    // removed with the fixture, after the processes local to the test body are gone.
    QTemporaryDir runtime_;
};

// Each case must end by itself within 15 seconds. A case without a message must leave standard
// error empty, and one with a message must write exactly one line there.
TEST_F(LaunchModes, ModesWithoutAWindowEndAtOnceWithTheirStatus) {
    // This connection stays open until all cases have run: the server frees a client's pixmaps
    // when it disconnects, and the pixmap case would then only test another unused id.
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(x), 0);
    // A pixmap has an id as a window does, but is none.
    const xcb_pixmap_t pixmap = xcb_generate_id(x);
    xcb_create_pixmap(x, 24, pixmap, xcb_setup_roots_iterator(xcb_get_setup(x)).data->root, 8, 8);
    // The id is reserved for this connection but never given to a resource, so no window answers
    // to it and no other client can come to own it meanwhile.
    const std::uint32_t unused = xcb_generate_id(x);
    // Requests wait in a buffer on the client's side; without the flush the program could ask
    // about the pixmap before the server has made it.
    xcb_flush(x);

    QProcessEnvironment noDisplay = Environment();
    // DISPLAY alone would not do: the other variables could still lead Qt to a Wayland session or
    // to a platform chosen by name.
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
        const bool ended = process->waitForFinished(15000);
        EXPECT_TRUE(ended);
        // A case that hangs is reported and skipped, as its exit code means nothing yet; the
        // process is killed when it goes out of scope and the next case still runs.
        if (!ended) continue;
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), c.status);
        const QByteArray error = process->readAllStandardError();
        if (c.message) {
            // One newline in all, and that at the end, means a single complete line: "orvalde:
            // a\n" passes, "orvalde: a\nb\n" does not.
            EXPECT_TRUE(error.startsWith("orvalde: ") && error.count('\n') == 1 && error.endsWith('\n')) << error.data();
        } else {
            EXPECT_TRUE(error.isEmpty()) << error.data();
        }
    }
    xcb_free_pixmap(x, pixmap);
    xcb_disconnect(x);
}

// Every case has a display, so a wrongly read argument could open a window; the program would then
// not end and the wait would run out.
TEST_F(LaunchModes, HelpVersionAndUnknownOptionsAnswerOnTheTerminalAndOpenNoWindow) {
    // A null out or err means that stream must stay empty. Otherwise out is only the beginning of
    // the text and err the whole of it.
    struct Case { const char* name; QStringList arguments; int status; const char* out; const char* err; };
    const Case cases[] = {
        {"--help", {"--help"}, 0, "usage: orvalde [SWITCH [WINDOW]]\n", nullptr},
        {"-h", {"-h"}, 0, "usage: orvalde [SWITCH [WINDOW]]\n", nullptr},
        {"help beside hack options", {"--root", "--help"}, 0, "usage: orvalde [SWITCH [WINDOW]]\n", nullptr},
        {"--version", {"--version"}, 0, "orvalde 0.", nullptr},
        // Single-dash habits of other programs, not launch switches of the letters H and V.
        {"-help", {"-help"}, 0, "usage: orvalde [SWITCH [WINDOW]]\n", nullptr},
        {"-version", {"-version"}, 0, "orvalde 0.", nullptr},
        {"an unknown option that would drive the terminal", {"--\x1b]0;owned\x07"}, 2, nullptr,
         "orvalde: unknown option --\\x1b]0;owned\\x07 (try --help)\n"},
        {"an unknown option", {"--wireframe"}, 2, nullptr, "orvalde: unknown option --wireframe (try --help)\n"},
        {"an unknown option after a launch switch", {"/s", "--speed=2"}, 2, nullptr,
         "orvalde: unknown option --speed=2 (try --help)\n"},
        {"a hack option beside a launch switch", {"/s", "--fps"}, 2, nullptr, "orvalde: unexpected argument \"/s\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto process = Start(c.arguments, Environment());
        const bool ended = process->waitForFinished(15000);
        EXPECT_TRUE(ended) << "a window opened instead";
        if (!ended) continue;
        EXPECT_EQ(process->exitCode(), c.status);
        const QByteArray out = process->readAllStandardOutput();
        const QByteArray err = process->readAllStandardError();
        // As a prefix, "orvalde 0." accepts any version that starts with 0, and the usage line may
        // be followed by more help.
        EXPECT_EQ(c.out ? out.startsWith(c.out) : out.isEmpty(), true) << out.data();
        EXPECT_EQ(c.err ? err == c.err : err.isEmpty(), true) << err.data();
    }
    // Two of the cases hold /s beside an argument that is refused; neither may leave a saver with
    // the lock.
    EXPECT_FALSE(SaverRunning());
}

// A display name quoted in the message is shown with its control bytes escaped, so it cannot drive the
// terminal the message goes to.
TEST_F(LaunchModes, ADisplayThatCannotBeOpenedIsNamedEscaped) {
    QProcessEnvironment environment = Environment();
    // The name carries a real escape byte and a real bell byte, the pair that sets a terminal's
    // title when printed raw.
    environment.insert("DISPLAY", QString::fromLatin1(":9\x1b]0;owned\x07"));
    for (const char* mode : {"/s", "--root"}) {
        SCOPED_TRACE(mode);
        const auto process = Start({mode}, environment);
        ASSERT_TRUE(process->waitForFinished(15000));
        EXPECT_EQ(process->exitCode(), 1);
        const QByteArray error = process->readAllStandardError();
        // The doubled backslashes stand for one in the output: the escape byte must appear as the
        // four characters \x1b.
        EXPECT_TRUE(error.contains("cannot open display :9\\x1b]0;owned\\x07\n")) << error.toStdString();
        EXPECT_FALSE(error.contains('\x1b')) << error.toStdString();
    }
}

TEST_F(LaunchModes, WithoutOpenGl21TheSaverSaysSoInABoxAndEnds) {
    QProcessEnvironment environment = Environment();
    // Mesa reports the version given here instead of its own, so the program meets an OpenGL below
    // 2.1 on a machine that has a newer one.
    environment.insert("MESA_GL_VERSION_OVERRIDE", "1.4");
    const auto process = Start({"/s"}, environment);
    std::uint32_t box = 0;
    // The predicate also stores the id it found, so the window that ended the wait is the one
    // grabbed below.
    ASSERT_TRUE(WaitFor([&] { return (box = FoundWindow({"--name", "^orvalde$"})) != 0; })) << "no message box";
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(box).toImage();
    if (qEnvironmentVariableIsSet("ORVALDE_SCREENSHOTS"))
        shown.save(qEnvironmentVariable("ORVALDE_SCREENSHOTS") + "/opengl-message.png");
    // A wait that runs out is the wanted result here: the process must still be there after 300
    // ms.
    EXPECT_FALSE(process->waitForFinished(300)) << "the box waits for the user";
    EXPECT_FALSE(SaverRunning()) << "the full-screen saver waits for the answer";
    // Return is sent again in each round, because a key sent before the box has the focus would be
    // lost; the 300 ms wait spaces the rounds.
    ASSERT_TRUE(WaitFor([&] {
        Key("Return");
        return process->waitForFinished(300);
    }));
    EXPECT_EQ(process->exitCode(), 1);
}

// No argument and "/c:5678" must lead to the same dialog. Closing it is a normal end, with status
// 0 and nothing on standard error.
TEST_F(LaunchModes, ConfigurationShowsTheDialogAndEndsWhenItIsClosed) {
    for (const QStringList& arguments : {QStringList{}, QStringList{"/c:5678"}}) {
        SCOPED_TRACE(arguments.isEmpty() ? "no argument" : arguments.front().toStdString());
        const auto process = Start(arguments, Environment());
        if (!WaitFor([] { return FoundWindow({"--name", "^Config$"}) != 0; })) {
            ADD_FAILURE() << "no dialog";
            // Without a dialog there is nothing to close; leaving the round destroys the process,
            // so it is not up when the second way is tried.
            continue;
        }
        EXPECT_FALSE(process->waitForFinished(300)) << "the dialog waits for the user";
        // The Close button holds the focus, so Return presses it.
        EXPECT_TRUE(WaitFor([&] {
            Key("Return");
            return process->waitForFinished(300);
        }));
        EXPECT_EQ(process->exitCode(), 0);
        EXPECT_TRUE(process->readAllStandardError().isEmpty());
    }
}

TEST_F(LaunchModes, OneSaverAtATimeEndedByACharacterKeyOnly) {
    const auto first = Start({"x"}, Environment());
    // The second saver may start only once the first is seen to hold the lock, or either of them
    // could win it.
    ASSERT_TRUE(WaitFor([&] { return SaverRunning(); }));
    const auto second = Start({"/s"}, Environment());
    ASSERT_TRUE(second->waitForFinished(15000)) << "a second saver ends at once";
    // Finding another saver is no error, so the status is 0, and the first must go on undisturbed.
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    // Killed outright, the first leaves the way free for the next.
    first->kill();
    // The wait makes sure that the killed process is gone, and its hold on the lock with it,
    // before the third one tries.
    first->waitForFinished();
    const auto third = Start({"/s"}, Environment());
    ASSERT_TRUE(WaitFor([&] { return SaverRunning(); }));
    // Keys come from the X server to whichever window has the focus; the grab brings them to the saver,
    // even after a click on the clock's viewer.
    ASSERT_TRUE(WaitFor([] { return KeyboardGrabbedElsewhere(); }));
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    Xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
    // Modifiers, arrows and function keys type no character, so the saver must outlast each by 300
    // ms; the letter sent after the loop ends it.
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
    // With this variable gone the lock has to go to the state folder, which the next line puts
    // inside the test's own folder.
    environment.remove("XDG_RUNTIME_DIR");
    environment.insert("XDG_STATE_HOME", runtime_.filePath("state"));
    ASSERT_TRUE(QDir(runtime_.path()).mkpath("state/orvalde"));
    // Qt keeps these flags as hexadecimal digits for owner, user, group and others; 0x7777 gives
    // each of them read, write and execute, which is mode 0777.
    QFile::setPermissions(runtime_.filePath("state/orvalde"), QFileDevice::Permissions(0x7777));
    const auto saver = Start({"x"}, environment);
    // SaverRunning() looks for a lock and there is none here, so the keyboard grab is the sign
    // that the saver is up.
    ASSERT_TRUE(WaitFor([] { return KeyboardGrabbedElsewhere(); })) << "the saver runs";
    Key("a");
    ASSERT_TRUE(saver->waitForFinished(15000));
    EXPECT_EQ(saver->exitCode(), 0);
    EXPECT_TRUE(saver->readAllStandardError().contains("orvalde: running without the single-instance lock: "));
}

TEST_F(LaunchModes, TheFirstFrameOfTheSaverCoversTheScreen) {
    QProcessEnvironment environment = Environment();
    // No key is sent in this test: with the variable set, the program has to report its size and
    // end by itself.
    environment.insert("ORVALDE_REPORT_FIRST_FRAME", "1");
    const auto saver = Start({"/s"}, environment);
    ASSERT_TRUE(saver->waitForFinished(60000));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Qt gives the geometry in device-independent pixels, the program reports real ones: 1280 x
    // 720 at a ratio of 2 must be reported as 2560x1440.
    const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
    const QByteArray expected = QString("orvalde: size %1x%2\n").arg(pixels.width()).arg(pixels.height()).toLatin1();
    EXPECT_TRUE(saver->readAllStandardError().contains(expected)) << expected.data();
}

// How many different colours the top-left 152 x 112 pixels of a picture hold.
int ColoursAtTopLeft(const QImage& image) {
    // The set keeps each colour once, so its size is the count. The bounds stop at the edge of a
    // smaller picture, and a null one gives 0.
    std::set<QRgb> colours;
    for (int y = 0; y < std::min(112, image.height()); ++y) {
        for (int x = 0; x < std::min(152, image.width()); ++x) colours.insert(image.pixel(x, y));
    }
    return static_cast<int>(colours.size());
}

// An idle manager ends what it started with SIGTERM, a terminal with SIGINT: every mode ends at once,
// as by a key, with status 0, whether its event loop runs or a dialog of its start is up.
TEST_F(LaunchModes, EveryModeEndsPromptlyOnSigtermAndSigint) {
    ForeignWindowFixture preview({.x = 50, .y = 50, .width = 400, .height = 300, .likeXev = true});
    const auto dialogUp = [] { return FoundWindow({"--name", "^Config$"}) != 0; };
    // The same predicate serves twice: it must become true before the signal is sent and false
    // again after the end.
    struct Case { const char* name; QStringList arguments; std::function<bool()> shown; };
    const Case cases[] = {
        {"the clock", {"/s"}, [] { return KeyboardGrabbedElsewhere(); }},
        {"the still picture", {"x"}, [] { return KeyboardGrabbedElsewhere(); }},
        {"the preview", {"/p", QString::number(preview.Id())}, [&] { return !preview.Children(true).empty(); }},
        {"the configuration dialog", {"/c"}, dialogUp},
    };
    for (const Case& c : cases) {
        for (const int signal : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(std::string(c.name) + (signal == SIGTERM ? ", SIGTERM" : ", SIGINT"));
            const auto process = Start(c.arguments, Environment());
            // A signal sent too early could meet a program that does not handle it yet and would
            // end it by the system's default action.
            ASSERT_TRUE(WaitFor(c.shown, 30000)) << "never came up";
            ::kill(static_cast<pid_t>(process->processId()), signal);
            EXPECT_TRUE(process->waitForFinished(2000)) << "still running two seconds after the signal";
            // Being killed by the signal would count as CrashExit, so this shows that the program
            // caught it and left in its own way.
            EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
            // A program that ignored the signal is removed by force, or its grab or dialog would
            // make the next round look as if it were already up.
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
            // The X server drops a client's windows and grabs on its own time, perhaps shortly
            // after the process has ended, hence a wait and not a single look.
            EXPECT_TRUE(WaitFor([&] { return !c.shown(); })) << "left behind";
        }
    }
}

TEST_F(LaunchModes, APreviewLivesAndDiesInsideItsWindow) {
    ForeignWindowFixture preview({.x = 50, .y = 50, .width = 400, .height = 300, .likeXev = true});
    const auto process = Start({"/p", QString::number(preview.Id())}, Environment());
    // Comparing the whole list asks for exactly one child, at the window's corner and of its full
    // size.
    EXPECT_TRUE(WaitFor([&] { return preview.Children(true) == std::vector<QRect>{QRect(0, 0, 400, 300)}; }));
    // The still picture, not only the white of the window and the black of its own inner window.
    EXPECT_TRUE(WaitFor([&] { return ColoursAtTopLeft(preview.Grab()) > 100; })) << ColoursAtTopLeft(preview.Grab());
    EXPECT_FALSE(SaverRunning()) << "a preview takes no lock";

    preview.Resize(640, 480);
    EXPECT_TRUE(WaitFor([&] { return preview.Children(true) == std::vector<QRect>{QRect(0, 0, 640, 480)}; }));

    // The window goes away while the program still draws into it; that must count as a normal end,
    // without an X error on standard error.
    preview.Destroy();
    ASSERT_TRUE(process->waitForFinished(15000)) << "an orphaned preview ends";
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process->exitCode(), 0);
    EXPECT_EQ(process->readAllStandardError(), "");
}

// Processor seconds a process has used so far, user and system, from /proc.
double ProcessorSeconds(qint64 pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    // A negative result stands for a reading that failed, as real processor time is never below
    // zero.
    if (!stat.open(QIODevice::ReadOnly)) return -1.0;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which may hold spaces, start with the state (field 3).
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1.0;
    // The times are in clock ticks: at 100 a second, 30 user and 10 system ticks make 0.4 seconds.
    return (fields[11].toDouble() + fields[12].toDouble()) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Only the revealed clock animates: the still picture, the dialog and the preview wait for events.
TEST_F(LaunchModes, ModesThatShowNoAnimationTakeNoProcessor) {
    ForeignWindowFixture preview({.x = 50, .y = 50, .width = 400, .height = 300, .likeXev = true});
    struct Case { const char* name; QStringList arguments; std::function<bool()> shown; };
    const Case cases[] = {
        {"the still picture", {"x"}, [] { return KeyboardGrabbedElsewhere(); }},
        {"the configuration dialog", {"/c"}, [] { return FoundWindow({"--name", "^Config$"}) != 0; }},
        {"the preview", {"/p", QString::number(preview.Id())},
         [&] { return preview.Children(true) == std::vector<QRect>{QRect(0, 0, 400, 300)}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto process = Start(c.arguments, Environment());
        EXPECT_TRUE(WaitFor(c.shown));
        // Half a second to settle keeps the work of starting up out of the measured span.
        QTest::qWait(500);
        const double before = ProcessorSeconds(process->processId());
        QTest::qWait(2000);
        // The counter runs from the start of the process, so only the difference of two readings
        // tells what the two seconds of waiting cost.
        const double used = ProcessorSeconds(process->processId()) - before;
        EXPECT_GE(before, 0.0);
        // The limit is a tenth of one processor over the two seconds, which leaves room for a few
        // stray events but not for steady drawing.
        EXPECT_LT(used, 0.2) << "processor seconds in 2 s of waiting";
        // None of these modes ends without a key, a click or a signal; waiting for the end frees
        // the keyboard before the next case starts.
        process->kill();
        process->waitForFinished();
    }
}

}  // namespace
}  // namespace orvalde
