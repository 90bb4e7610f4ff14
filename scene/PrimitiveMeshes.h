#pragma once

#include "scene/Mesh.h"

namespace orvalde {

// The shapes the primitive kinds draw, in their own frames, with outward normals.
Mesh CubeMesh(float width, float height, float depth);
Mesh SphereMesh(float radius, int slices = 16, int stacks = 16);
Mesh CylinderMesh(float topRadius, float bottomRadius, float height, int slices, int stacks = 4);
Mesh TorusMesh(float majorRadius, float minorRadius, int rings = 25, int sides = 15);

}  // namespace orvalde
