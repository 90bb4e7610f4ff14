#pragma once

#include "platform/UnpaintedWindow.h"

#include <QAbstractNativeEventFilter>
#include <QPointer>

#include <cstdint>
#include <functional>

namespace orvalde {

// Tells when another client unmaps or destroys a shown top-level window of ours, which Qt does not
// notice; hides and shows it again, or makes it anew, when asked to. X11 only.
class WindowKeeper : public QAbstractNativeEventFilter {
public:
    explicit WindowKeeper(UnpaintedWindow& window);
    ~WindowKeeper() override;
    WindowKeeper(const WindowKeeper&) = delete;
    WindowKeeper& operator=(const WindowKeeper&) = delete;

    // Called once each time the window is lost; destroyed tells which way.
    std::function<void(bool destroyed)> OnLost;
    // Maps the window again, or makes a new native window for it when it was destroyed, and shows it.
    void Restore();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<UnpaintedWindow> window_;
    std::uint32_t lostId_ = 0;
    bool destroyed_ = false;
    // Requests Qt still sends about a destroyed window fail as they must.
    std::uint32_t deadId_ = 0;
};

}  // namespace orvalde
