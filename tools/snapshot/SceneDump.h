#pragma once

#include "motion/Calendar.h"
#include "scene/Camera.h"
#include "scene/SceneObject.h"

#include <string>

namespace orvalde {

// The scene as JSON: frame time, the clock's date, the camera and every object depth first, each
// before its children. Floats are written so they read back exactly.
std::string DumpScene(const TGLScene& scene, const TGLCamera& camera, const TClockDate& date, double frameTime);

}  // namespace orvalde
