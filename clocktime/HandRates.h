#pragma once

// Shared by the main hands (motion/) and the small clock among the ornaments (scene/).
namespace orvalde {

// Roll of a hand pivot in degrees after t seconds of frame time; falling, so the hands run clockwise.
// One turn a minute.
inline double SecondsPivotRoll(double seconds) { return -6 * seconds; }
// One turn an hour.
inline double MinutePivotRoll(double seconds) { return (-seconds / 60) * 6; }
// One turn in twelve hours.
inline double HourPivotRoll(double seconds) { return (-seconds / 60 / 12) * 6; }

}  // namespace orvalde
