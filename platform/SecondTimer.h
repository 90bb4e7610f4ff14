#pragma once

#include <functional>

namespace orvalde {

// The one-second timer as the main window sees it: switched on once, its handler run on the main thread.
class SecondTimer {
public:
    virtual ~SecondTimer() = default;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
    std::function<void()> OnTimer;
};

}  // namespace orvalde
