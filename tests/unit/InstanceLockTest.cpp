#include "platform/InstanceLock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvalde {
namespace {

// A private runtime folder per test, so no running saver of the user's session takes part.
class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        if (old != nullptr) oldRuntime_ = old;
        char pattern[] = "/tmp/orvalde-lock-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        runtime_ = pattern;
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    }
    void TearDown() override {
        if (oldRuntime_) {
            setenv("XDG_RUNTIME_DIR", oldRuntime_->c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        std::filesystem::remove_all(runtime_);
    }

    // A child process that tries the lock once a byte arrives on go, reports 'L' (locked) or 'n' on
    // report, and holds what it got until killed.
    static pid_t Contender(int go, int report) {
        const pid_t pid = fork();
        if (pid != 0) return pid;
        char byte = 0;
        if (read(go, &byte, 1) < 0) _exit(3);
        std::unique_ptr<InstanceLock> lock = TakeFileInstanceLock("GLScene::ScreenSaver").lock;
        const char answer = lock ? 'L' : 'n';
        if (write(report, &answer, 1) != 1) _exit(3);
        for (;;) pause();
    }

    std::string runtime_;
    std::optional<std::string> oldRuntime_;
};

TEST_F(InstanceLockTest, TwentyRacingStartsLeaveExactlyOne) {
    int go[2], report[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(report), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < 20; ++i) children.push_back(Contender(go[0], report[1]));
    const std::string start(20, 'g');
    ASSERT_EQ(write(go[1], start.data(), start.size()), 20);
    int locked = 0;
    for (int i = 0; i < 20; ++i) {
        char answer = 0;
        ASSERT_EQ(read(report[0], &answer, 1), 1);
        locked += answer == 'L' ? 1 : 0;
    }
    for (const pid_t child : children) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    for (const int fd : {go[0], go[1], report[0], report[1]}) close(fd);
    EXPECT_EQ(locked, 1);
}

TEST_F(InstanceLockTest, AHolderKilledOutrightLeavesTheLockFree) {
    int go[2], report[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(report), 0);
    const pid_t holder = Contender(go[0], report[1]);
    ASSERT_EQ(write(go[1], "g", 1), 1);
    char answer = 0;
    ASSERT_EQ(read(report[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'L');

    const InstanceLockAttempt taken = TakeFileInstanceLock("GLScene::ScreenSaver");
    EXPECT_EQ(taken.lock, nullptr) << "taken while the holder runs";
    EXPECT_TRUE(taken.heldElsewhere);
    EXPECT_EQ(taken.failure, "");
    // Another name is another lock.
    EXPECT_NE(TakeFileInstanceLock("Another").lock, nullptr);

    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    std::unique_ptr<InstanceLock> after = TakeFileInstanceLock("GLScene::ScreenSaver").lock;
    EXPECT_NE(after, nullptr);
    // Within one process a second take is refused as well, and freeing the first releases it.
    EXPECT_TRUE(TakeFileInstanceLock("GLScene::ScreenSaver").heldElsewhere);
    after.reset();
    EXPECT_NE(TakeFileInstanceLock("GLScene::ScreenSaver").lock, nullptr);
    for (const int fd : {go[0], go[1], report[0], report[1]}) close(fd);
}

// Without a private runtime folder the lock lives in the user's own state folder, never in a shared one
// such as /tmp, where another user could make the folder first.
TEST_F(InstanceLockTest, TheFolderIsTheRuntimeFolderWhenPrivateAndElseOneInTheUsersStateFolder) {
    EXPECT_EQ(InstanceLockFolder(), runtime_);
    const std::string state = runtime_ + "/state";
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    struct Case { const char* name; std::optional<std::string> runtime; };
    const std::string shared = runtime_ + "/shared";
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(chmod(shared.c_str(), 0770), 0);
    const Case cases[] = {
        {"unset", std::nullopt}, {"relative", "run/user"}, {"open to others", "/tmp"}, {"open to the group", shared}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.runtime) {
            setenv("XDG_RUNTIME_DIR", c.runtime->c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        EXPECT_EQ(InstanceLockFolder(), state + "/orvalde");
        struct stat info {};
        ASSERT_EQ(lstat((state + "/orvalde").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_NE(TakeFileInstanceLock("GLScene::ScreenSaver").lock, nullptr);
    }
    // Without a state folder either: the one in the home folder.
    unsetenv("XDG_STATE_HOME");
    unsetenv("XDG_RUNTIME_DIR");
    const std::string home = runtime_ + "/home";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(InstanceLockFolder(), home + "/.local/state/orvalde");
    setenv("HOME", savedHome.c_str(), 1);
}

// Only another holder is a silent refusal; anything else says why, so the saver can run without the lock.
TEST_F(InstanceLockTest, ALockThatCannotBeHadSaysWhyAndIsNotMistakenForAnotherHolder) {
    unsetenv("XDG_RUNTIME_DIR");
    const std::string state = runtime_ + "/state";
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    const std::string folder = state + "/orvalde";
    const std::string file = folder + "/GLScene::ScreenSaver";
    struct Case { const char* name; std::function<void()> make; const char* reason; };
    const Case cases[] = {
        {"folder writable by others", [&] { chmod(folder.c_str(), 0777); }, "writable by others"},
        {"lock file a symbolic link", [&] { symlink("/dev/null", file.c_str()); }, "a symbolic link"},
        {"lock file a FIFO", [&] { mkfifo(file.c_str(), 0600); }, "no regular file"},
        {"folder a file", [&] { std::filesystem::remove_all(folder); close(creat(folder.c_str(), 0600)); },
         "no folder"},
        // Only root can give a folder away.
        {"folder of another user", geteuid() == 0 ? std::function<void()>([&] { ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0); })
                                                  : std::function<void()>(),
         "belongs to another user"},
        // Others who can open it can hold it, and so keep every saver of this user from starting.
        {"lock file readable by others", [&] { close(creat(file.c_str(), 0600)); chmod(file.c_str(), 0644); },
         "open to others"},
    };
    for (const Case& c : cases) {
        if (!c.make) continue;
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(state);
        std::filesystem::create_directories(folder);
        chmod(folder.c_str(), 0700);
        c.make();
        const InstanceLockAttempt attempt = TakeFileInstanceLock("GLScene::ScreenSaver");
        EXPECT_EQ(attempt.lock, nullptr);
        EXPECT_FALSE(attempt.heldElsewhere);
        EXPECT_NE(attempt.failure.find(c.reason), std::string::npos) << attempt.failure;
    }
    if (::geteuid() == 0) {
        SCOPED_TRACE("lock file of another user");
        std::filesystem::remove_all(state);
        std::filesystem::create_directories(folder);
        chmod(folder.c_str(), 0700);
        close(creat(file.c_str(), 0600));
        ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
        const InstanceLockAttempt attempt = TakeFileInstanceLock("GLScene::ScreenSaver");
        EXPECT_EQ(attempt.lock, nullptr);
        EXPECT_NE(attempt.failure.find("belongs to another user"), std::string::npos) << attempt.failure;
    }
    unsetenv("XDG_STATE_HOME");
    EXPECT_FALSE(TakeFileInstanceLock("a/b").failure.empty()) << "a name is no path";
}

}  // namespace
}  // namespace orvalde
