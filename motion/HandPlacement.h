#pragma once

#include "clocktime/Clock.h"
#include "clocktime/TimeOfDay.h"
#include "motion/Calendar.h"
#include "scene/SpaceText.h"
#include "scene/StaticLayout.h"

#include <cstdint>

namespace orvalde {

// The readings T24, T12, S and the minute and hour start angles are in clocktime/TimeOfDay.h.
// Start angle of the seconds dial's hand: 180 - 6 * S, in integers.
long double SecondHandAngle(int32_t s);

// Sets every hand to the time and date of the start, the moon discs' roll and the year text.
// Each hand reads the clock afresh, as a second may pass between them.
void PlaceHands(const StaticScene& scene, const TClockDate& date, const Clock& clock);

// The one-second update: refreshes the date and brings the month and weekday hands, the year and
// day-of-month texts and the moon-age label up to date. A steady tick rebuilds no text and allocates nothing.
// moonAgeLabel may be null when the dials were never built.
void OnSecondTick(const StaticScene& scene, TGLSpaceText* moonAgeLabel, TClockDate& date, const Clock& clock);

}  // namespace orvalde
