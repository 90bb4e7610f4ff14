#pragma once

#include "motion/Calendar.h"
#include "clocktime/HandRates.h"
#include "scene/StaticLayout.h"

#include <cmath>

namespace orvalde {

// Turn of the moon discs' pivot in degrees: a sway of 5 degrees each way, t taken as radians.
inline double MoonDiscSway(double seconds) { return std::cos(seconds) * 5; }

// The frame handler: rolls the seconds, minute and hour pivots by frame time, then sets the moon
// discs' roll from the date and their sway. Each value is handed to its setter unreduced.
void GLCadencer1Progress(const StaticScene& scene, const TClockDate& date, double newTime);

}  // namespace orvalde
