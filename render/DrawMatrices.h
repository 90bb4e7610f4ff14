#pragma once

#include "scene/Mat4.h"

#include <array>

namespace orvalde {

// The inverse-transpose of the upper 3x3 of m, column-major, which turns normals as m turns surfaces;
// false when m flattens space.
bool NormalMatrix(const Mat4& m, std::array<float, 9>& out);

// Pixels from the top-left corner, y down, to clip space.
Mat4 PixelProjection(double width, double height);

}  // namespace orvalde
