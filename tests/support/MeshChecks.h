#pragma once

#include "scene/Mesh.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace orvalde {

// Closed when every edge, taken by its end positions, is walked once each way.
inline bool IsClosed(const Mesh& mesh) {
    using Point = std::tuple<float, float, float>;
    std::map<std::pair<Point, Point>, int> edges;
    auto at = [&](uint32_t i) {
        const Vec3f p = mesh.vertices[i].position;
        return Point{p.x, p.y, p.z};
    };
    for (size_t t = 0; t < mesh.TriangleCount(); ++t) {
        for (int k = 0; k < 3; ++k) {
            const Point a = at(mesh.indices[3 * t + k]);
            const Point b = at(mesh.indices[3 * t + (k + 1) % 3]);
            ++edges[{a, b}];
            --edges[{b, a}];
        }
    }
    return std::all_of(edges.begin(), edges.end(), [](const auto& e) { return e.second == 0; });
}

}  // namespace orvalde
