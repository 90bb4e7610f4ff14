#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace orvalde {

// SIGTERM and SIGINT end the program through the event loop: the handler only writes the signal's
// number to a pipe, and OnStop runs with it on the main thread when the loop reads it. A signal the
// program was started with ignored stays ignored. One instance at a time.
class StopSignals : public QObject {
public:
    explicit StopSignals(std::function<void(int signal)> onStop);
    // Restores the default handling of the signals it handled.
    ~StopSignals() override;
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    std::function<void(int signal)> onStop_;
    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

// Ends the process by the signal's default action, after the leak check of a sanitizer build: whoever
// sent it sees the death by that signal it asked for, as the hacks of the screen savers give it.
[[noreturn]] void DieBySignal(int signal);

}  // namespace orvalde
