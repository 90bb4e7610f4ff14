#pragma once

#include "scene/Vec3.h"

#include <cstdint>
#include <vector>

namespace orvalde {

struct MeshVertex {
    Vec3f position;
    Vec3f normal;
    float u = 0.f;  // texture coordinates, used only by materials that map by the mesh's own coordinates
    float v = 0.f;
};

// An indexed triangle list; front faces wind counter-clockwise.
struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }

    // Appends another mesh, moved by offset and with x and y stretched by scaleXY.
    void Append(const Mesh& other, float offsetX = 0.f, float offsetY = 0.f, float scaleXY = 1.f);
};

}  // namespace orvalde
