#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace orvalde {

// SIGTERM and SIGINT end the program through the event loop: the handler only writes a byte to a
// pipe, and OnStop runs on the main thread when the loop reads it. One instance at a time.
class StopSignals : public QObject {
public:
    explicit StopSignals(std::function<void()> onStop);
    // Restores the default handling of both signals.
    ~StopSignals() override;
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    std::function<void()> onStop_;
    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace orvalde
