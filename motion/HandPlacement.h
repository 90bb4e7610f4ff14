#pragma once

#include "motion/Calendar.h"
#include "platform/Clock.h"
#include "scene/SpaceText.h"
#include "scene/StaticLayout.h"

#include <cstdint>

namespace orvalde {

// Readings of the time of day, digits only whatever the locale's morning and afternoon designators.
// T24 = hour * 10000 + minute * 100 + second, hour 0 to 23.
int32_t T24Reading(const LocalDateTime& now);
// T12 = the same with the hour on the 12-hour clock: 0 reads 12, 13 to 23 read 1 to 11.
int32_t T12Reading(const LocalDateTime& now);
// S = the second, 0 to 59.
int32_t SReading(const LocalDateTime& now);

// Start angles of the hands in degrees, in extended precision.
// The seconds count as hundredths of a minute: 12:30:45 gives -182.7, not -184.5.
long double MinuteHandAngle(int32_t t24);
// Minutes and seconds count as hundredths and ten-thousandths of an hour: 13:30:00 gives 39.
long double HourHandAngle(int32_t t12);
long double SecondHandAngle(int32_t s);

// Sets every hand to the time and date of the start, the moon discs' roll and the year text.
// Each hand reads the clock afresh, as a second may pass between them.
void PlaceHands(const StaticScene& scene, const TClockDate& date, const Clock& clock);

// The one-second update: refreshes the date and brings the month and weekday hands, the year and
// day-of-month texts and the moon-age label up to date. A steady tick rebuilds no text and allocates nothing.
// moonAgeLabel may be null when the dials were never built.
void OnSecondTick(const StaticScene& scene, TGLSpaceText* moonAgeLabel, TClockDate& date, const Clock& clock);

}  // namespace orvalde
