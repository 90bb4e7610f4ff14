#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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

// A folder only this user can enter, so no one else can take or plant the lock file.
bool PrivateFolder(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

}  // namespace

std::string InstanceLockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && PrivateFolder(runtime)) return runtime;
    const std::string fallback = "/tmp/orvalde-" + std::to_string(::getuid());
    if (::mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return PrivateFolder(fallback) ? fallback : std::string();
}

std::unique_ptr<InstanceLock> TakeFileInstanceLock(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return nullptr;
    const std::string folder = InstanceLockFolder();
    if (folder.empty()) return nullptr;
    const std::string path = folder + "/" + name;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FileInstanceLock>(fd);
}

}  // namespace orvalde
