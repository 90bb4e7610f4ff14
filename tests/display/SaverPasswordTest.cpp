// The protected saver as its user meets it: keys typed on the X server into the running program, and
// the system's PAM deciding on the typed word. PAM reads only /etc/pam.d, so each saver runs in a
// mount namespace of its own with a service "orvalde" that accepts the word "right horse" alone.
#include "tests/support/FocusedWindow.h"
#include "tests/support/KeyboardCheck.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/Xdotool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace orvalde {
namespace {

// unshare maps us to root in a namespace of our own where we are not root already.
QStringList Unshare() {
    return ::geteuid() == 0 ? QStringList{"--mount", "--propagation", "private"}
                            : QStringList{"--map-root-user", "--mount", "--propagation", "private"};
}

class ProtectedSaver : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        ASSERT_FALSE(BinDir().isEmpty());
        if (QProcess::execute("unshare", Unshare() + QStringList{"true"}) != 0)
            GTEST_SKIP() << "no mount namespace can be made here, so PAM cannot be given a service of the test's own";
        // Takes a second and a half to decide, so that keys can be typed meanwhile; marks when it is
        // asked and when it has decided, and counts its runs.
        const QString script = home_.filePath("check-password");
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/bash\nIFS= read -r -d '' password\necho >> \"$0.runs\"\ntouch \"$0.asked\"\nsleep 1.5\n"
                   "touch \"$0.decided\"\n[ \"$password\" = 'right horse' ]\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Setting("1");
    }

    void TearDown() override {
        if (saver_ && saver_->state() != QProcess::NotRunning) {
            saver_->kill();
            saver_->waitForFinished();
        }
    }

    void Setting(const QByteArray& usePassword) {
        QDir(home_.path()).mkpath("Orvalde");
        QFile ini(home_.filePath("Orvalde/Desktop.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Desktop]\nScreenSaveUsePassword=" + usePassword + "\n");
    }

    // The saver, running with the test's PAM service, ready once it holds the keyboard.
    void StartSaver(bool slowFailure = false, const char* launchSwitch = "/s") {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", home_.path());
        environment.insert("XDG_CONFIG_HOME", home_.path());
        // Slow, a failure (a dismissed prompt too) takes seconds more, as pam_unix's does; PAM draws the
        // delay between half and one and a half times the one asked for.
        const QString service = QString(slowFailure ? "auth optional pam_faildelay.so delay=3000000\n" : "") +
                                "auth required pam_exec.so expose_authtok quiet " + home_.filePath("check-password");
        saver_ = std::make_unique<QProcess>();
        saver_->setProcessEnvironment(environment);
        saver_->start("unshare", Unshare() + QStringList{
                                     "sh", "-c",
                                     "mount -t tmpfs tmpfs /etc/pam.d && printf '%s\\n' \"$1\" > /etc/pam.d/orvalde "
                                     "&& shift && exec \"$@\"",
                                     "sh", service, Program(), launchSwitch});
        ASSERT_TRUE(saver_->waitForStarted());
        ASSERT_TRUE(WaitFor([] { return KeyboardGrabbedElsewhere(); })) << saver_->readAllStandardError().data();
    }

    // A key brings up the prompt.
    void AskForThePrompt() {
        Key("a");
        ASSERT_TRUE(WaitFor(PromptUp)) << "the prompt comes up";
    }

    bool Asked() { return QFile::exists(home_.filePath("check-password.asked")); }
    bool Decided() { return QFile::exists(home_.filePath("check-password.decided")); }
    int Runs() {
        QFile runs(home_.filePath("check-password.runs"));
        return runs.open(QIODevice::ReadOnly) ? static_cast<int>(runs.readAll().count('\n')) : 0;
    }
    void Forget() {
        for (const char* mark : {"check-password.asked", "check-password.decided", "check-password.runs"})
            QFile::remove(home_.filePath(mark));
    }

    QTemporaryDir home_;
    std::unique_ptr<QProcess> saver_;
};

TEST_F(ProtectedSaver, TheTypedWordDecides) {
    StartSaver();
    struct Attempt { const char* name; const char* typed; const char* last; bool ends; };
    const Attempt attempts[] = {
        {"a wrong word keeps it", "wrong horse", "Return", false},
        {"escape keeps it", "right horse", "Escape", false},
        {"the right word ends it", "right horse", "Return", true},
    };
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(a.name);
        AskForThePrompt();
        Type(a.typed);
        Key(a.last);
        if (a.ends) {
            EXPECT_TRUE(saver_->waitForFinished(15000));
            EXPECT_EQ(saver_->exitCode(), 0);
        } else {
            EXPECT_TRUE(WaitFor([] { return !PromptUp(); }));
            EXPECT_FALSE(saver_->waitForFinished(2000));
        }
    }
}

TEST_F(ProtectedSaver, AWrongPasswordIsToldInThePromptBeforeItCloses) {
    StartSaver();
    AskForThePrompt();
    Type("wrong horse");
    Key("Return");
    ASSERT_TRUE(WaitFor([this] { return Decided(); }));
    // Up a second or two after PAM has decided, saying so, then gone; the clock stays.
    QTest::qWait(700);
    EXPECT_TRUE(PromptUp()) << "the prompt closed without a word";
    if (qEnvironmentVariableIsSet("ORVALDE_SCREENSHOTS"))
        QProcess::execute("import", {"-window", "root", qEnvironmentVariable("ORVALDE_SCREENSHOTS") + "/wrong-password.png"});
    EXPECT_TRUE(WaitFor([] { return !PromptUp(); }, 4000)) << "the message stays";
    EXPECT_EQ(saver_->state(), QProcess::Running);
}

// Keys typed while PAM decides are held from every other client and count for nothing: typed into the
// prompt, which stays up while PAM checks an answer; or, while PAM fails slowly after the prompt was
// dismissed, dropped by the saver rather than taken as a new request. PAM runs once, not twice. The
// saver shows its still picture: the X server gives the keys no window takes to the window under the
// pointer, and that is the saver's own window then, not the clock's viewer, which takes no keys.
TEST_F(ProtectedSaver, NoOtherClientGetsTheKeysWhilePromptAndPamDecide) {
    StartSaver(true, "x");
    struct Attempt { const char* name; const char* last; int runs; int settleMs; };
    const Attempt attempts[] = {
        {"an answer being checked", "Return", 1, 2500},
        // Last: nothing tells when the slow failure is over, so the row waits out its longest delay.
        {"a dismissed prompt failing slowly", "Escape", 0, 5000},
    };
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(a.name);
        Forget();
        AskForThePrompt();
        EXPECT_TRUE(KeyboardGrabbedElsewhere()) << "the prompt holds the keys";
        Type("wrong horse");
        Key(a.last);
        QElapsedTimer typing;
        typing.start();
        QTest::qWait(200);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(KeyboardGrabbedElsewhere());
            Key("b");
            Key("Return");
            QTest::qWait(100);
        }
        EXPECT_FALSE(Decided()) << "the keys came too late to be typed while PAM decided";
        EXPECT_LT(typing.elapsed(), 1400) << "the keys came too late to be typed while PAM failed";
        ASSERT_TRUE(WaitFor([] { return !PromptUp(); }, 10000));
        QTest::qWait(a.settleMs);
        EXPECT_FALSE(PromptUp()) << "a key typed while PAM decided asked again";
        EXPECT_EQ(Runs(), a.runs) << "a key typed while PAM decided was taken as an answer";
        EXPECT_TRUE(KeyboardGrabbedElsewhere()) << "the saver has the keys back";
        EXPECT_EQ(saver_->state(), QProcess::Running);
    }
    saver_->terminate();
    EXPECT_TRUE(saver_->waitForFinished(5000));
    EXPECT_EQ(saver_->exitCode(), 0);
}

TEST_F(ProtectedSaver, AnUnreadableSettingIsReportedAndThenThePasswordIsAsked) {
    Setting("yes");
    StartSaver();
    Key("a");
    ASSERT_TRUE(WaitFor(PromptUp)) << "the box reporting the setting";
    Key("Return");
    EXPECT_FALSE(saver_->waitForFinished(1000)) << "closed with no check";
    ASSERT_TRUE(WaitFor(PromptUp)) << "the prompt follows the box";
    Type("right horse");
    Key("Return");
    EXPECT_TRUE(saver_->waitForFinished(15000));
}

// A settings file that is there but cannot be read as settings does not turn the password off: the
// prompt says why, and so does standard error.
TEST_F(ProtectedSaver, ASettingsFileThatCannotBeReadAsksForThePasswordAndSaysWhy) {
    struct Case { const char* name; std::function<void(const QString&)> make; const char* says; };
    const Case cases[] = {
        {"a FIFO", [](const QString& path) { ASSERT_EQ(mkfifo(QFile::encodeName(path), 0600), 0); }, "not a regular file"},
        {"a line that is no setting",
         [](const QString& path) {
             QFile ini(path);
             ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
             ini.write("[Desktop]\nScreenSaveUsePassword: 0\n");
         },
         "line 2 is no setting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString ini = home_.filePath("Orvalde/Desktop.ini");
        QFile::remove(ini);
        c.make(ini);
        StartSaver();
        Key("a");
        ASSERT_TRUE(WaitFor(PromptUp)) << "closed with no check";
        if (qEnvironmentVariableIsSet("ORVALDE_SCREENSHOTS"))
            QProcess::execute("import", {"-window", "root", qEnvironmentVariable("ORVALDE_SCREENSHOTS") + "/settings-notice.png"});
        Type("right horse");
        Key("Return");
        EXPECT_TRUE(saver_->waitForFinished(15000));
        const QByteArray error = saver_->readAllStandardError();
        EXPECT_TRUE(error.contains("orvalde: the settings cannot be read (" + QFile::encodeName(ini) + ": " + c.says))
            << error.toStdString();
    }
}

}  // namespace
}  // namespace orvalde
