#include "platform/StopSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace orvalde {

namespace {

// A signal handler can reach nothing but globals.
volatile std::sig_atomic_t gWakeFd = -1;

void WakeEventLoop(int) {
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(gWakeFd, &byte, 1);
    errno = savedErrno;
}

void Handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

StopSignals::StopSignals(std::function<void()> onStop) : onStop_(std::move(onStop)) {
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("stop signals: no pipe, so SIGTERM ends the program abruptly");
        return;
    }
    gWakeFd = pipe_[1];
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (read(pipe_[0], bytes, sizeof bytes) > 0) {
        }
        if (onStop_) onStop_();
    });
    Handle(SIGTERM, WakeEventLoop);
    Handle(SIGINT, WakeEventLoop);
}

StopSignals::~StopSignals() {
    if (notifier_ == nullptr) return;
    Handle(SIGTERM, SIG_DFL);
    Handle(SIGINT, SIG_DFL);
    gWakeFd = -1;
    delete notifier_;
    close(pipe_[0]);
    close(pipe_[1]);
}

}  // namespace orvalde
