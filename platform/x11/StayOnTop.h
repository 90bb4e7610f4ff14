#pragma once

#include <QAbstractNativeEventFilter>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

namespace orvalde {

// Keeps the program's windows above every other on the screen: whenever another client's window is
// mapped or raised over them, override-redirect ones included, ours are raised again. The windows to
// keep are asked for afresh each time, bottom first (the saver, its covers, then any box over them).
class StayOnTop : public QAbstractNativeEventFilter {
public:
    explicit StayOnTop(std::function<std::vector<class QWidget*>()> windows);
    ~StayOnTop() override;
    StayOnTop(const StayOnTop&) = delete;
    StayOnTop& operator=(const StayOnTop&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    // Puts them back in their order on top, as when they have just been mapped.
    void RaiseOurs();

private:
    void Check();

    std::function<std::vector<QWidget*>()> windows_;
    // Many changes to the stack come at once; one look after them will do.
    QTimer check_;
    std::uint32_t root_ = 0;
};

// Whether a window stacked above ours shows over them: of the root's children, bottom to top, with
// which of them are ours and which are mapped.
struct StackedWindow {
    bool ours = false;
    bool viewable = false;
};
bool CoveredByAnother(const std::vector<StackedWindow>& bottomToTop);

}  // namespace orvalde
