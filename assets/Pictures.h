#pragma once

#include "scene/Material.h"

namespace orvalde {

// The three pictures compiled into the program.
const EmbeddedPicture& PictureA();  // 400 x 300, the bronze material
const EmbeddedPicture& PictureB();  // 800 x 600, the background
const EmbeddedPicture& PictureC();  // 152 x 112, the still of the clock

}  // namespace orvalde
