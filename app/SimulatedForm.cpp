#include "app/SimulatedForm.h"

#include "assets/Pictures.h"

namespace orvalde {

SimulatedForm::SimulatedForm(const LocalDateTime& moment)
    : clock(moment), platform(clock, {"/s"}), form(platform, secondTimer, {&PictureA(), &PictureB()}, &glyphs) {
    platform.SetInteractive(false);
}

}  // namespace orvalde
