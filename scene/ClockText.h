#pragma once

#include "scene/Material.h"
#include "scene/SpaceText.h"

#include <string>

namespace orvalde {

// A new last child of parent: text in the clock's typeface, centred on its position both ways, in the
// common bronze, extruded by extrusion and lifted by half of it so its body centres on the parent's plane.
TGLSpaceText& AddClockText(TGLBaseSceneObject& parent, const std::string& text, float textHeight, float extrusion,
                           const TGLMaterialLibrary& library);

}  // namespace orvalde
