#pragma once

#include "clocktime/Clock.h"

#include <cmath>
#include <cstdint>

// Shared by the main hands (motion/) and the small clock among the ornaments (scene/).
namespace orvalde {

// Readings of the time of day, digits only whatever the locale's morning and afternoon designators.
// T24 = hour * 10000 + minute * 100 + second, hour 0 to 23.
inline int32_t T24Reading(const LocalDateTime& now) { return now.hour * 10000 + now.minute * 100 + now.second; }

// T12 = the same with the hour on the 12-hour clock: 0 reads 12, 13 to 23 read 1 to 11.
inline int32_t T12Reading(const LocalDateTime& now) {
    const int h12 = now.hour % 12 == 0 ? 12 : now.hour % 12;
    return h12 * 10000 + now.minute * 100 + now.second;
}

// S = the second, 0 to 59.
inline int32_t SReading(const LocalDateTime& now) { return now.second; }

// Start angles of the hands in degrees, in extended precision.
// The seconds count as hundredths of a minute: 12:30:45 gives -182.7, not -184.5.
inline long double MinuteHandAngle(int32_t t24) {
    const long double hours = t24 / 10000.0L;
    return -((hours - std::trunc(hours)) * 100 * 6);
}

// Minutes and seconds count as hundredths and ten-thousandths of an hour: 13:30:00 gives 39.
inline long double HourHandAngle(int32_t t12) { return t12 / 10000.0L * 30; }

}  // namespace orvalde
