#pragma once

#include "clocktime/Clock.h"
#include "platform/AsyncTimer.h"
#include "platform/SecondTimer.h"

#include <QObject>

namespace orvalde {

// The one-second timer of the running program: a worker thread counts, the Qt event loop runs the handler.
class ThreadSecondTimer final : public SecondTimer {
public:
    ThreadSecondTimer(const Clock& clock, QObject& mainThreadContext);
    void SetEnabled(bool enabled) override { timer_.SetEnabled(enabled); }
    bool Enabled() const override { return timer_.Enabled(); }

private:
    AsyncTimer timer_;
};

}  // namespace orvalde
