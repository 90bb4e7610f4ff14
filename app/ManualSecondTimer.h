#pragma once

#include "platform/SecondTimer.h"

namespace orvalde {

// A one-second timer that ticks only when told to: the snapshot tool and tests drive it by hand.
class ManualSecondTimer final : public SecondTimer {
public:
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    bool Enabled() const override { return enabled_; }

    // Runs the handler as a due tick would; a disabled timer runs nothing.
    void Tick() {
        if (enabled_ && OnTimer) OnTimer();
    }

private:
    bool enabled_ = false;
};

}  // namespace orvalde
