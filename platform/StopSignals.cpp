#include "platform/StopSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace orvalde {

namespace {

// A signal handler can reach nothing but globals.
volatile std::sig_atomic_t gWakeFd = -1;

void WakeEventLoop(int signal) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signal);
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

// A signal ignored when the program started stays ignored, as a shell ignores SIGINT for the jobs it
// starts in the background.
bool Ignored(int signal) {
    struct sigaction now {};
    return sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

constexpr int kStopSignals[] = {SIGTERM, SIGINT};

}  // namespace

StopSignals::StopSignals(std::function<void(int signal)> onStop) : onStop_(std::move(onStop)) {
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("stop signals: no pipe, so SIGTERM ends the program abruptly");
        return;
    }
    gWakeFd = pipe_[1];
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        unsigned char bytes[16];
        int first = 0;
        for (ssize_t n; (n = read(pipe_[0], bytes, sizeof bytes)) > 0;) {
            if (first == 0) first = bytes[0];
        }
        if (first != 0 && onStop_) onStop_(first);
    });
    for (const int signal : kStopSignals) {
        if (!Ignored(signal)) Handle(signal, WakeEventLoop);
    }
}

StopSignals::~StopSignals() {
    if (notifier_ == nullptr) return;
    for (const int signal : kStopSignals) {
        if (!Ignored(signal)) Handle(signal, SIG_DFL);
    }
    gWakeFd = -1;
    delete notifier_;
    close(pipe_[0]);
    close(pipe_[1]);
}

void DieBySignal(int signal) {
#if defined(__SANITIZE_ADDRESS__)
    // The check a normal exit would run; raised, the process never gets there.
    __lsan_do_leak_check();
#endif
    std::fflush(nullptr);
    Handle(signal, SIG_DFL);
    sigset_t only {};
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
    _exit(128 + signal);  // a signal whose default action does not end the process
}

}  // namespace orvalde
