#pragma once

#include "app/RunningClock.h"
#include "app/ManualSecondTimer.h"
#include "platform/QtPlatform.h"
#include "platform/SystemClock.h"

namespace orvalde {

// The form in scene mode on a simulated clock, its one-second timer ticked by hand and its boxes on
// standard error: what the snapshot tool, the soak, the benchmarks and the image tests run.
// Start-up and shutdown stay with the caller. Needs a QGuiApplication.
struct SimulatedForm {
    explicit SimulatedForm(const LocalDateTime& moment);
    SimulatedForm(const SimulatedForm&) = delete;
    SimulatedForm& operator=(const SimulatedForm&) = delete;

    SimulatedClock clock;
    QtPlatform platform;
    ManualSecondTimer secondTimer;
    RunningClock running;
    TForm1& form = running.Form();
};

}  // namespace orvalde
