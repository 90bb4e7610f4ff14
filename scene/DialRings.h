#pragma once

#include "scene/Material.h"
#include "scene/SpaceText.h"
#include "scene/StaticLayout.h"

#include <cstdint>

namespace orvalde {

// Where item k of a dial ring sits in its dial's plane.
struct RingPoint {
    double x = 0;
    double y = 0;
};

// Item k of a ring of the given step (degrees) and radius, clockwise from 12 o'clock; item N is at 12.
RingPoint RingPosition(int k, double stepDegrees, double radius);
// Moves the item to that place in its parent's plane, keeping its depth.
void PlaceOnRing(TGLBaseSceneObject& item, int k, double stepDegrees, double radius);

// Height of tick k of the seconds dial: long at the quarter hours, medium at other fives, short elsewhere.
float SecondsTickHeight(int k);

// Every tick of the moon-age dial is short.
constexpr float kShortTickHeight = 0.5f;

// Adds the graduations of the four small dials (seconds, moon age, weekday, month) and returns the
// moon-age number at 6 o'clock of the moon-age dial, which first shows the day of the month.
TGLSpaceText* BuildDialRings(const StaticScene& scene, const TGLMaterialLibrary& library, uint16_t dayOfMonth);

}  // namespace orvalde
