#include "app/ThreadSecondTimer.h"

#include <QMetaObject>

namespace orvalde {

ThreadSecondTimer::ThreadSecondTimer(const Clock& clock, QObject& mainThreadContext)
    : timer_(clock, [&mainThreadContext](std::function<void()> tick) {
          QMetaObject::invokeMethod(&mainThreadContext, std::move(tick), Qt::QueuedConnection);
      }) {
    timer_.SetOnTimer([this] {
        if (OnTimer) OnTimer();
    });
}

}  // namespace orvalde
