// The saver of /s on X11 as a screen lock, on the real path: the program runs as the test user, whose
// password PAM checks through a service of the test's own ("right horse"), over a white root window,
// while small hostile X clients and a killed drawing process try to get in. The white must never show,
// no other client may have the keys or the pointer, and only the right password typed as keys ends it.
#include "tests/support/FocusedWindow.h"
#include "tests/support/KeyboardCheck.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/Xdotool.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orvalde {
namespace {

constexpr const char* kTestUser = "orvalde-test";
// The clock's own white figures cover well under 1 % of the screen; the desktop showing would be most of it.
constexpr double kMostWhite = 0.03;
constexpr std::uint32_t kAttackerColour = 0xff00ff;

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Every 7th pixel of the screen: the share that is pure white, and whether any has the attacker's colour.
struct ScreenSample {
    double white = 0;
    bool attacker = false;
};
ScreenSample SampleScreen(xcb_connection_t* x) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    ScreenSample sample;
    const ReplyPtr<xcb_get_image_reply_t> image(
        xcb_get_image_reply(x, xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, screen->width_in_pixels,
                                             screen->height_in_pixels, ~0u),
                            nullptr),
        &std::free);
    if (!image) return sample;
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
    const int count = xcb_get_image_data_length(image.get()) / 4;
    int white = 0, seen = 0;
    for (int i = 0; i < count; i += 7, ++seen) {
        const std::uint32_t rgb = pixels[i] & 0xffffff;
        white += rgb == 0xffffff;
        sample.attacker = sample.attacker || rgb == kAttackerColour;
    }
    sample.white = seen > 0 ? double(white) / seen : 0;
    return sample;
}

// Samples the screen on a thread of its own while it lives, keeping the largest white share seen.
class WhiteWatch {
public:
    WhiteWatch() : thread_([this] { Run(); }) {}
    ~WhiteWatch() {
        stop_ = true;
        thread_.join();
    }
    double Worst() const { return worst_; }
    int Samples() const { return samples_; }

private:
    void Run() {
        xcb_connection_t* x = xcb_connect(nullptr, nullptr);
        while (!stop_) {
            const double white = SampleScreen(x).white;
            worst_ = std::max(worst_.load(), white);
            ++samples_;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        xcb_disconnect(x);
    }
    std::atomic<bool> stop_{false};
    std::atomic<double> worst_{0};
    std::atomic<int> samples_{0};
    std::thread thread_;
};

// Another program on the same display, with a connection of its own.
class OtherClient {
public:
    OtherClient() : x_(xcb_connect(nullptr, nullptr)), screen_(xcb_setup_roots_iterator(xcb_get_setup(x_)).data) {}
    ~OtherClient() { xcb_disconnect(x_); }

    // A mapped window of its own in the attacker's colour that wants key events; override-redirect ones
    // skip any window manager and map straight over everything.
    xcb_window_t MapWindow(bool overrideRedirect) {
        const xcb_window_t window = xcb_generate_id(x_);
        const std::uint32_t values[] = {kAttackerColour, overrideRedirect ? 1u : 0u,
                                        XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_BUTTON_PRESS};
        xcb_create_window(x_, XCB_COPY_FROM_PARENT, window, screen_->root, 100, 100, 400, 300, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        xcb_map_window(x_, window);
        xcb_flush(x_);
        return window;
    }
    std::uint8_t GrabKeyboard(xcb_window_t window) {
        const ReplyPtr<xcb_grab_keyboard_reply_t> reply(
            xcb_grab_keyboard_reply(x_, xcb_grab_keyboard(x_, 0, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                                                          XCB_GRAB_MODE_ASYNC),
                                    nullptr),
            &std::free);
        return reply ? reply->status : 255;
    }
    std::uint8_t GrabPointer() {
        const ReplyPtr<xcb_grab_pointer_reply_t> reply(
            xcb_grab_pointer_reply(x_, xcb_grab_pointer(x_, 0, screen_->root, XCB_EVENT_MASK_BUTTON_PRESS,
                                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                                                        XCB_CURRENT_TIME),
                                   nullptr),
            &std::free);
        if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS) xcb_ungrab_pointer(x_, XCB_CURRENT_TIME);
        return reply ? reply->status : 255;
    }
    // Lets go of the keyboard and takes the focus, as a program would that wants the keys typed next.
    void LetGoAndTakeFocus(xcb_window_t window) {
        xcb_ungrab_keyboard(x_, XCB_CURRENT_TIME);
        xcb_set_input_focus(x_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        xcb_flush(x_);
    }
    // The key presses that reached any window of this client so far.
    int KeysReceived() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x_)) {
            keys_ += (event->response_type & ~0x80) == XCB_KEY_PRESS;
            std::free(event);
        }
        return keys_;
    }
    void AskToClose(xcb_window_t window) {
        const xcb_atom_t protocols = Atom("WM_PROTOCOLS"), deleteWindow = Atom("WM_DELETE_WINDOW");
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols;
        message.data.data32[0] = deleteWindow;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(x_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(x_);
    }
    void Unmap(xcb_window_t window) {
        xcb_unmap_window(x_, window);
        xcb_flush(x_);
    }
    void Destroy(xcb_window_t window) {
        xcb_destroy_window(x_, window);
        xcb_flush(x_);
    }
    // The viewable top-level window titled "Orvalde" of that process, 0 for none.
    xcb_window_t SaverWindowOf(pid_t pid) {
        const ReplyPtr<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x_, xcb_query_tree(x_, screen_->root), nullptr),
                                                    &std::free);
        if (!tree) return 0;
        const xcb_atom_t pidAtom = Atom("_NET_WM_PID");
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            const ReplyPtr<xcb_get_property_reply_t> owner(
                xcb_get_property_reply(x_, xcb_get_property(x_, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr),
                &std::free);
            const ReplyPtr<xcb_get_property_reply_t> name(
                xcb_get_property_reply(x_, xcb_get_property(x_, 0, children[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 64),
                                       nullptr),
                &std::free);
            const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(x_, xcb_get_window_attributes(x_, children[i]), nullptr), &std::free);
            if (!owner || xcb_get_property_value_length(owner.get()) != 4 || !name || !attributes) continue;
            const bool ours = *static_cast<const std::uint32_t*>(xcb_get_property_value(owner.get())) == std::uint32_t(pid);
            const QByteArray title(static_cast<const char*>(xcb_get_property_value(name.get())),
                                   xcb_get_property_value_length(name.get()));
            if (ours && title == "Orvalde" && attributes->map_state == XCB_MAP_STATE_VIEWABLE) return children[i];
        }
        return 0;
    }
    bool AttackerShows() { return SampleScreen(x_).attacker; }
    xcb_window_t Root() const { return screen_->root; }

private:
    xcb_atom_t Atom(const char* name) {
        const ReplyPtr<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(x_, xcb_intern_atom(x_, 0, std::uint16_t(std::strlen(name)), name), nullptr), &std::free);
        return reply ? reply->atom : XCB_NONE;
    }

    xcb_connection_t* x_;
    const xcb_screen_t* screen_;
    int keys_ = 0;
};

// The processes a process started, by their ids.
std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::ifstream file("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    std::vector<pid_t> children;
    for (pid_t child = 0; file >> child;) children.push_back(child);
    return children;
}

// Whether the process has any of these libraries mapped.
bool Maps(pid_t pid, const std::vector<std::string>& libraries) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(file, line);) {
        for (const std::string& library : libraries) {
            if (line.find(library) != std::string::npos) return true;
        }
    }
    return false;
}

class Locker : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(BinDir().isEmpty());
        if (::geteuid() != 0) GTEST_SKIP() << "runs the saver as the test user " << kTestUser << ", which needs root";
        if (getpwnam(kTestUser) == nullptr &&
            QProcess::execute("useradd", {"--system", "--no-create-home", "--home-dir", "/nonexistent", "--shell",
                                          "/usr/sbin/nologin", kTestUser}) != 0)
            GTEST_SKIP() << "cannot create the user " << kTestUser;
        if (QProcess::execute("unshare", {"--mount", "true"}) != 0)
            GTEST_SKIP() << "no mount namespace can be made here, so PAM cannot be given a service of the test's own";
        ASSERT_TRUE(home_.isValid());
        QDir(home_.path()).mkpath("run");
        QDir(home_.path()).mkpath("config/Orvalde");
        Write("config/Orvalde/Desktop.ini", "[Desktop]\nScreenSaveUsePassword=1\n");
        Write("check-password", "#!/bin/bash\nIFS= read -r -d '' password\n[ \"$password\" = 'right horse' ]\n");
        QFile::setPermissions(home_.filePath("check-password"), QFile::ReadOwner | QFile::ExeOwner);
        ASSERT_EQ(QProcess::execute("xsetroot", {"-solid", "white"}), 0) << "xsetroot is needed (tools/setup installs it)";
    }

    void TearDown() override {
        if (saver_ && saver_->state() != QProcess::NotRunning) {
            saver_->kill();
            saver_->waitForFinished();
        }
        QProcess::execute("xsetroot", {"-solid", "black"});
    }

    void Write(const QString& name, const QByteArray& text) {
        QFile file(home_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // The saver started as a session starts it: the test user's (or a bare uid's) own, with only the
    // session's variables, in a mount namespace where PAM's service "orvalde" is the test's.
    void StartSaver(const QString& user = kTestUser) {
        const QStringList ids = user == kTestUser ? QStringList{"--reuid", user, "--regid", user, "--init-groups"}
                                                  : QStringList{"--reuid", user, "--regid", user, "--clear-groups"};
        ASSERT_EQ(QProcess::execute("chown", {"-R", user + ":" + user, home_.path()}), 0);
        ASSERT_EQ(QProcess::execute("chmod", {"-R", "go-rwx", home_.path()}), 0);
        QStringList environment{"HOME=" + home_.path(), "PATH=/usr/bin:/bin", "DISPLAY=" + qEnvironmentVariable("DISPLAY"),
                                "XDG_RUNTIME_DIR=" + home_.filePath("run"), "XDG_CONFIG_HOME=" + home_.filePath("config")};
        // The sanitizer stage's options and suppressions, as every other test hands them on.
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
            if (qEnvironmentVariableIsSet(name)) environment << QString(name) + "=" + qEnvironmentVariable(name);
        }
        const QString service = "auth required pam_exec.so expose_authtok quiet " + home_.filePath("check-password");
        saver_ = std::make_unique<QProcess>();
        saver_->start("unshare",
                      QStringList{"--mount", "--propagation", "private", "sh", "-c",
                                  "mount -t tmpfs tmpfs /etc/pam.d && printf '%s\\n' \"$1\" > /etc/pam.d/orvalde && "
                                  "shift && exec \"$@\"",
                                  "sh", service, "setpriv"} +
                          ids + QStringList{"env", "-i"} + environment + QStringList{Program(), "/s"});
        ASSERT_TRUE(saver_->waitForStarted());
    }
    pid_t Pid() const { return static_cast<pid_t>(saver_->processId()); }
    bool Running() const { return saver_->state() == QProcess::Running; }
    QByteArray Said() { return said_ += saver_->readAllStandardError(); }

    // A key brings up the prompt.
    void AskForThePrompt() {
        Key("a");
        ASSERT_TRUE(WaitFor(PromptUp)) << "the prompt comes up";
    }

    QTemporaryDir home_{QDir::tempPath() + "/orvalde-locker-XXXXXX"};
    std::unique_ptr<QProcess> saver_;
    QByteArray said_;
};

TEST_F(Locker, NoOtherClientNoFailureOfTheDrawingOpensItOnlyTheRightPasswordDoes) {
    // An open menu holds the keyboard when the saver starts.
    OtherClient holder;
    const xcb_window_t menu = holder.MapWindow(true);
    ASSERT_EQ(holder.GrabKeyboard(menu), XCB_GRAB_STATUS_SUCCESS);
    StartSaver();
    OtherClient attacker;
    ASSERT_TRUE(WaitFor([&] { return attacker.SaverWindowOf(Pid()) != 0; })) << Said().data();
    ASSERT_TRUE(WaitFor([&] { return !attacker.AttackerShows(); })) << "covered while the keyboard is held elsewhere";
    WhiteWatch watch;
    QTest::qWait(1500);
    ASSERT_TRUE(WaitFor([&] { return Said().contains("another program holds the keyboard"); }));
    holder.LetGoAndTakeFocus(menu);
    ASSERT_TRUE(WaitFor(KeyboardGrabbedElsewhere)) << "the saver takes the keyboard once it is free";

    EXPECT_FALSE(Maps(Pid(), {"libGLX_mesa", "_dri.so", "libgallium", "libLLVM", "libassimp"}))
        << "the locker loads no GL driver and no mesh reader";
    EXPECT_FALSE(Said().contains("orvalde: running without")) << "the lock file is its own";
    const std::vector<pid_t> drawing = ChildrenOf(Pid());
    ASSERT_EQ(drawing.size(), 1u);
    ASSERT_TRUE(WaitFor([&] { return Maps(drawing.front(), {"libGLX_mesa"}); })) << "the drawing process has it";

    EXPECT_EQ(attacker.GrabKeyboard(attacker.Root()), XCB_GRAB_STATUS_ALREADY_GRABBED);
    EXPECT_EQ(attacker.GrabPointer(), XCB_GRAB_STATUS_ALREADY_GRABBED);

    {
        SCOPED_TRACE("a window mapped over it");
        attacker.MapWindow(true);
        EXPECT_TRUE(WaitFor([&] { return !attacker.AttackerShows(); }, 5000)) << "raised over the intruder";
        attacker.MapWindow(false);
        EXPECT_TRUE(WaitFor([&] { return !attacker.AttackerShows(); }, 5000));
    }
    {
        SCOPED_TRACE("asked to close");
        attacker.AskToClose(attacker.SaverWindowOf(Pid()));
        ASSERT_TRUE(WaitFor(PromptUp)) << "the close request asks for the password";
        Key("Escape");
        EXPECT_TRUE(WaitFor([] { return !PromptUp(); }));
        EXPECT_TRUE(Running());
    }
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "unmapped");
        const xcb_window_t window = attacker.SaverWindowOf(Pid());
        ASSERT_NE(window, 0u);
        if (destroy) {
            attacker.Destroy(window);
        } else {
            attacker.Unmap(window);
        }
        EXPECT_TRUE(WaitFor([&] { return attacker.SaverWindowOf(Pid()) != 0; })) << "shown again";
        EXPECT_TRUE(WaitFor(KeyboardGrabbedElsewhere)) << "held again";
        EXPECT_EQ(attacker.GrabPointer(), XCB_GRAB_STATUS_ALREADY_GRABBED);
        EXPECT_TRUE(Running());
    }

    // Three new starts a minute, then the screen stays black: still locked.
    for (const int signal : {SIGSEGV, SIGKILL, SIGSEGV, SIGKILL}) {
        SCOPED_TRACE(signal);
        std::vector<pid_t> children;
        ASSERT_TRUE(WaitFor([&] { return (children = ChildrenOf(Pid())).size() == 1; }));
        ::kill(children.front(), signal);
        EXPECT_TRUE(WaitFor([&] { return ChildrenOf(Pid()) != children; }));
        EXPECT_TRUE(Running());
    }
    EXPECT_TRUE(WaitFor([&] { return Said().contains("stays black and locked"); }));
    QTest::qWait(1000);
    EXPECT_TRUE(ChildrenOf(Pid()).empty()) << "no fourth new start";

    AskForThePrompt();
    Type("wrong horse");
    Key("Return");
    EXPECT_TRUE(WaitFor([] { return !PromptUp(); }));
    QTest::qWait(2500);
    EXPECT_TRUE(Running()) << "a wrong password";

    EXPECT_GT(watch.Samples(), 20);
    EXPECT_LT(watch.Worst(), kMostWhite) << "the desktop showed";
    AskForThePrompt();
    Type("right horse");
    Key("Return");
    ASSERT_TRUE(saver_->waitForFinished(15000));
    EXPECT_EQ(saver_->exitCode(), 0);
    EXPECT_EQ(holder.KeysReceived(), 0) << "the program that held the keyboard got none of them";
}

TEST_F(Locker, ThePasswordTypedStraightAfterTheFirstKeyEndsIt) {
    StartSaver();
    ASSERT_TRUE(WaitFor(KeyboardGrabbedElsewhere)) << Said().data();
    // One run of xdotool: no pause between the key that asks for the prompt and the password.
    Type("aright horse");
    Key("Return");
    ASSERT_TRUE(saver_->waitForFinished(15000)) << "the whole password reached PAM" << Said().data();
    EXPECT_EQ(saver_->exitCode(), 0);
}

TEST_F(Locker, AUserWithoutAnAccountEntryStaysLockedAndIsToldWhy) {
    StartSaver("54321");
    ASSERT_TRUE(WaitFor(KeyboardGrabbedElsewhere)) << Said().data();
    WhiteWatch watch;
    // Each attempt tries the check again, and the prompt and standard error say again why it cannot run.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        AskForThePrompt();
        Key("Return");
        EXPECT_TRUE(WaitFor([] { return !PromptUp(); }));
        EXPECT_FALSE(saver_->waitForFinished(1000)) << "no check ran, so nothing opens";
        EXPECT_EQ(Said().count("orvalde: the password cannot be checked: user id 54321 has no account entry\n"), attempt)
            << Said().data();
    }
    EXPECT_TRUE(WaitFor(KeyboardGrabbedElsewhere));
    EXPECT_LT(watch.Worst(), kMostWhite);
}

}  // namespace
}  // namespace orvalde
