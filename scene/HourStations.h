#pragma once

#include "clocktime/Clock.h"
#include "scene/Material.h"
#include "scene/SceneObject.h"

#include <cstdint>

namespace orvalde {

// Sway of a station in degrees after t seconds: 5 * cos(t) for a positive tag, the opposite for a
// negative one, so neighbouring stations sway in opposite senses.
double StationSwayAngle(int32_t tag, double seconds);

// Where the station of an hour stands after t seconds: on a small ellipse about its point at radius 21,
// X following sin(t), Y following cos(t).
double StationX(int hour, double seconds);
double StationY(int hour, double seconds);

// Progress handler of every station: from rest, turn, roll and pitch to the sway in this order, then X
// and Y. Reads only the station's tag and the frame time.
void StationSway(TGLBaseSceneObject& sender, double deltaTime, double newTime);

// Builds the twelve hour stations under the table in the order k = 1 to 12, each at k o'clock on radius 20
// with its numeral, then its ornament; the small clock at 8 reads the clock while it is built.
void BuildHourStations(TGLDummyCube& table, const TGLMaterialLibrary& library, const Clock& clock);

}  // namespace orvalde
