#pragma once

#include "scene/Camera.h"
#include "scene/Vec3.h"

namespace orvalde {

// The camera's position after moving it on the sphere around its target at an unchanged distance:
// the pitch change (degrees) swings it about the screen's horizontal axis, clamped 0.025 radians short
// of straight above or below the target; the turn change (degrees) then swings it about up. In float.
Vec3f OrbitTarget(Vec3f position, Vec3f target, Vec3f up, float pitchDegrees, float turnDegrees);

// The camera's position after multiplying its distance to the target by ratio, on the same line. In float.
Vec3f ScaleTargetDistance(Vec3f position, Vec3f target, float ratio);

// The same moves on the scene camera, about the origin of its target object and its own Up;
// without a target they do nothing. The camera hangs from the scene root, so its Position is in the world.
void OrbitTarget(TGLCamera& camera, float pitchDegrees, float turnDegrees);
void ScaleTargetDistance(TGLCamera& camera, float ratio);

// One pixel of pointer movement turns the view by one degree: the change from the last position to now.
float DragDegrees(int lastPixel, int pixel);

// The distance ratio for a wheel movement of 120 per notch, positive away from the user: 1.1 per notch,
// a fraction of a notch giving a fraction of the step.
float WheelZoomRatio(int wheelDelta);

}  // namespace orvalde
