#include "motion/FrameAnimation.h"

namespace orvalde {

void GLCadencer1Progress(const StaticScene& scene, const TClockDate& date, double newTime) {
    scene.ss->SetRollAngle(static_cast<float>(SecondsPivotRoll(newTime)));
    scene.mm->SetRollAngle(static_cast<float>(MinutePivotRoll(newTime)));
    scene.hh->SetRollAngle(static_cast<float>(HourPivotRoll(newTime)));
    scene.Day->SetRollAngle(static_cast<float>(MoonDiscRoll(MoonAge(date))));
    scene.Day->SetTurnAngle(static_cast<float>(MoonDiscSway(newTime)));
}

}  // namespace orvalde
