#pragma once

#include "platform/x11/X11Window.h"

#include <QAbstractNativeEventFilter>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>

class QWindow;

namespace orvalde {

// A window of another program, named by its X window id, that this program draws inside: its size,
// and notices when it is resized or destroyed. X11 only.
class ForeignWindow : public QAbstractNativeEventFilter {
public:
    // None when the id names no window on the display (or the display is not X11).
    static std::unique_ptr<ForeignWindow> Find(std::uint32_t windowId);
    ~ForeignWindow() override;
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    QSize Size() const { return size_; }
    // The window as Qt's parent for a window of ours.
    QWindow* Window() const { return window_; }

    std::function<void(QSize)> OnResized;
    std::function<void()> OnDestroyed;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    ForeignWindow(std::uint32_t windowId, QSize size, std::unique_ptr<X11WindowWatcher> watcher);

    QSize size_;
    QWindow* window_;
    std::unique_ptr<X11WindowWatcher> watcher_;
    bool destroyed_ = false;
};

}  // namespace orvalde
