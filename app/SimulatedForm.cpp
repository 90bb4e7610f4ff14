#include "app/SimulatedForm.h"

namespace orvalde {

SimulatedForm::SimulatedForm(const LocalDateTime& moment)
    : clock(moment), platform(clock, {"/s"}), running(platform, secondTimer) {
    platform.SetInteractive(false);
}

}  // namespace orvalde
