#include "scene/Mesh.h"

namespace orvalde {

void Mesh::Append(const Mesh& other, float offsetX, float offsetY, float scaleXY) {
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.reserve(vertices.size() + other.vertices.size());
    for (MeshVertex v : other.vertices) {
        v.position.x = (v.position.x + offsetX) * scaleXY;
        v.position.y = (v.position.y + offsetY) * scaleXY;
        vertices.push_back(v);
    }
    indices.reserve(indices.size() + other.indices.size());
    for (uint32_t i : other.indices) indices.push_back(base + i);
}

}  // namespace orvalde
