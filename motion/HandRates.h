#pragma once

// Header-only: the small clock among the ornaments in scene/ turns its pivots with these too, and
// scene/ links nothing of motion/.
namespace orvalde {

// Roll of a hand pivot in degrees after t seconds of frame time; falling, so the hands run clockwise.
// One turn a minute.
inline double SecondsPivotRoll(double seconds) { return -6 * seconds; }
// One turn an hour.
inline double MinutePivotRoll(double seconds) { return (-seconds / 60) * 6; }
// One turn in twelve hours.
inline double HourPivotRoll(double seconds) { return (-seconds / 60 / 12) * 6; }

}  // namespace orvalde
