#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace orvalde {

namespace {

class FileInstanceLock final : public InstanceLock {
public:
    explicit FileInstanceLock(int fd) : fd_(fd) {}
    ~FileInstanceLock() override { ::close(fd_); }
    FileInstanceLock(const FileInstanceLock&) = delete;
    FileInstanceLock& operator=(const FileInstanceLock&) = delete;

private:
    int fd_;
};

// A folder of this user that no one else can write into, so no one else can take or plant the lock file.
std::string UnsafeFolderReason(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return path + ": " + std::strerror(errno);
    if (!S_ISDIR(info.st_mode)) return path + " is no folder";
    if (info.st_uid != ::getuid()) return path + " belongs to another user";
    if ((info.st_mode & 022) != 0) return path + " is writable by others";
    return {};
}

std::string ForeignFileReason(const struct stat& info) {
    if (info.st_uid != ::getuid()) return " belongs to another user";
    if ((info.st_mode & 077) != 0) return " is open to others";
    return {};
}

std::string AbsoluteEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? value : "";
}

// Makes the folder and any missing parents, each private to this user as the base-directory rules ask.
bool MakeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

}  // namespace

std::string InstanceLockFolder(std::string* failure) {
    const std::string runtime = AbsoluteEnvironment("XDG_RUNTIME_DIR");
    if (!runtime.empty() && UnsafeFolderReason(runtime).empty()) return runtime;
    std::string state = AbsoluteEnvironment("XDG_STATE_HOME");
    if (state.empty()) {
        const std::string home = AbsoluteEnvironment("HOME");
        if (home.empty()) {
            if (failure != nullptr) *failure = "neither XDG_RUNTIME_DIR nor HOME names a folder";
            return {};
        }
        state = home + "/.local/state";
    }
    const std::string folder = state + "/orvalde";
    std::string reason;
    if (!MakeFolders(folder)) reason = folder + ": " + std::strerror(errno);
    if (reason.empty()) reason = UnsafeFolderReason(folder);
    if (reason.empty()) return folder;
    if (failure != nullptr) *failure = reason;
    return {};
}

InstanceLockAttempt TakeFileInstanceLock(const std::string& name) {
    InstanceLockAttempt attempt;
    if (name.empty() || name.find('/') != std::string::npos) {
        attempt.failure = "\"" + name + "\" is no lock name";
        return attempt;
    }
    const std::string folder = InstanceLockFolder(&attempt.failure);
    if (folder.empty()) return attempt;
    const std::string path = folder + "/" + name;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        attempt.failure = path + ": " + (errno == ELOOP ? "a symbolic link" : std::strerror(errno));
        return attempt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        attempt.failure = path + " is no regular file";
        return attempt;
    }
    // Anyone else who can open the file can hold it, and so keep every later saver from starting.
    if (const std::string foreign = ForeignFileReason(info); !foreign.empty()) {
        ::close(fd);
        attempt.failure = path + foreign;
        return attempt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        attempt.heldElsewhere = error == EWOULDBLOCK;
        if (!attempt.heldElsewhere) attempt.failure = path + ": " + std::strerror(error);
        return attempt;
    }
    attempt.lock = std::make_unique<FileInstanceLock>(fd);
    return attempt;
}

}  // namespace orvalde
