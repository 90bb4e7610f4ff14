#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvalde {

namespace {

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

FileContents Refused(FileRead result, int error = 0) {
    FileContents contents;
    contents.result = result;
    if (error != 0) contents.reason = std::strerror(error);
    return contents;
}

}  // namespace

FileContents ReadRegularFile(const std::string& path, uint64_t maxBytes) {
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one forever.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) {
        const int error = errno;
        return Refused(error == ENOENT || error == ENOTDIR ? FileRead::Missing : FileRead::Unreadable, error);
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) return Refused(FileRead::Unreadable, errno);
    if (!S_ISREG(info.st_mode)) return Refused(FileRead::NotRegular);
    if (static_cast<uint64_t>(info.st_size) > maxBytes) return Refused(FileRead::TooLarge);

    FileContents contents;
    contents.bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < contents.bytes.size()) {
        const ssize_t n = ::read(file.Get(), contents.bytes.data() + done, contents.bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Refused(FileRead::Unreadable, errno);
        if (n == 0) break;  // the file shrank while being read: what is there is what it holds
        done += static_cast<size_t>(n);
    }
    contents.bytes.resize(done);
    return contents;
}

}  // namespace orvalde
