#pragma once

#include "scene/Mesh.h"

#include <vector>

namespace orvalde {

// A point of a flat outline, in the outline's own units, y up.
struct OutlinePoint {
    double x = 0.0;
    double y = 0.0;
};

// A closed polygon; the last point joins the first.
using OutlineContour = std::vector<OutlinePoint>;

// The area the contours enclose under the nonzero rule, whatever their winding, as loops that do not
// cross: outer loops counter-clockwise, holes clockwise.
std::vector<OutlineContour> BoundaryLoops(const std::vector<OutlineContour>& contours);

// A solid of the area the contours enclose (nonzero rule, either winding, overlaps allowed): a face at
// z = 0 toward +z and, for a positive extrusion, a back face at z = -extrusion and side walls.
// Front faces wind counter-clockwise; a degenerate outline gives an empty mesh.
Mesh TessellateOutline(const std::vector<OutlineContour>& contours, float extrusion);

}  // namespace orvalde
