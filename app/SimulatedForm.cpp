#include "app/SimulatedForm.h"

#include "assets/Pictures.h"

namespace orvalde {

SimulatedForm::SimulatedForm(const LocalDateTime& moment)
    : clock(moment), platform(clock, {"/s"}), form(platform, secondTimer, {&PictureA(), &PictureB()}) {
    platform.SetInteractive(false);
    form.GLScene1.SetGlyphSource(&glyphs);
}

}  // namespace orvalde
