// The protected saver as its user meets it: keys typed on the X server into the running program, and
// the system's PAM deciding on the typed word. PAM reads only /etc/pam.d, so each saver runs in a
// mount namespace of its own with a service "orvalde" that accepts the word "right horse" alone.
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
        // asked and when it has decided.
        const QString script = home_.filePath("check-password");
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/bash\nIFS= read -r -d '' password\ntouch \"$0.asked\"\nsleep 1.5\n"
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
    void StartSaver() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", home_.path());
        environment.insert("XDG_CONFIG_HOME", home_.path());
        const QString service = "auth required pam_exec.so expose_authtok quiet " + home_.filePath("check-password");
        saver_ = std::make_unique<QProcess>();
        saver_->setProcessEnvironment(environment);
        saver_->start("unshare", Unshare() + QStringList{
                                     "sh", "-c",
                                     "mount -t tmpfs tmpfs /etc/pam.d && printf '%s\\n' \"$1\" > /etc/pam.d/orvalde "
                                     "&& shift && exec \"$@\"",
                                     "sh", service, Program(), "/s"});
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

TEST_F(ProtectedSaver, NoOtherClientGetsTheKeysWhilePromptAndPamDecide) {
    StartSaver();
    AskForThePrompt();
    EXPECT_TRUE(KeyboardGrabbedElsewhere()) << "the prompt holds the keys";
    Type("wrong horse");
    Key("Return");
    // Typed while PAM decides: held from every other client, and dropped rather than taken as a new request.
    ASSERT_TRUE(WaitFor([this] { return Asked(); }));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(KeyboardGrabbedElsewhere());
        Key("b");
        QTest::qWait(100);
    }
    EXPECT_FALSE(Decided()) << "the keys came too late to be typed while PAM decided";
    ASSERT_TRUE(WaitFor([this] { return Decided(); }));
    QTest::qWait(500);
    EXPECT_FALSE(PromptUp()) << "a key typed while PAM decided asked again";
    EXPECT_TRUE(KeyboardGrabbedElsewhere()) << "the saver has the keys back";
    EXPECT_EQ(saver_->state(), QProcess::Running);

    AskForThePrompt();
    Type("right horse");
    Key("Return");
    EXPECT_TRUE(saver_->waitForFinished(15000));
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

}  // namespace
}  // namespace orvalde
