#include "scene/PrimitiveMeshes.h"

#include <cmath>

namespace orvalde {

namespace {

// Adds a triangle wound counter-clockwise as seen from the side its vertex normals point to.
void AddOutwardTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
    const auto& va = mesh.vertices[a];
    const auto& vb = mesh.vertices[b];
    const auto& vc = mesh.vertices[c];
    const Vec3f face = Cross(vb.position - va.position, vc.position - va.position);
    const Vec3f normal = va.normal + vb.normal + vc.normal;
    if (Dot(face, face) == 0.f) return;  // collapsed at a pole
    if (Dot(face, normal) >= 0.f) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    } else {
        mesh.indices.insert(mesh.indices.end(), {a, c, b});
    }
}

// Joins a (rows+1) x (cols+1) grid of vertices starting at base into quads of two triangles.
void AddGrid(Mesh& mesh, uint32_t base, int rows, int cols) {
    const auto stride = static_cast<uint32_t>(cols + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const uint32_t i00 = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
            const uint32_t i01 = i00 + 1;
            const uint32_t i10 = i00 + stride;
            const uint32_t i11 = i10 + 1;
            AddOutwardTriangle(mesh, i00, i10, i11);
            AddOutwardTriangle(mesh, i00, i11, i01);
        }
    }
}

void AddVertex(Mesh& mesh, Vec3f position, Vec3f normal, float u, float v) {
    mesh.vertices.push_back({position, Normalized(normal), u, v});
}

// The angle of step i of n around a circle; the last step lands exactly on the first, so seams close.
double AroundCircle(int i, int n) { return 2.0 * kPi * (i % n) / n; }

void AddDisc(Mesh& mesh, float radius, float y, float normalY, int slices) {
    const auto centre = static_cast<uint32_t>(mesh.vertices.size());
    AddVertex(mesh, {0.f, y, 0.f}, {0.f, normalY, 0.f}, 0.5f, 0.5f);
    for (int i = 0; i <= slices; ++i) {
        const double a = AroundCircle(i, slices);
        const auto x = static_cast<float>(std::sin(a));
        const auto z = static_cast<float>(std::cos(a));
        AddVertex(mesh, {radius * x, y, radius * z}, {0.f, normalY, 0.f}, 0.5f + 0.5f * x, 0.5f + 0.5f * z);
    }
    for (int i = 0; i < slices; ++i) {
        AddOutwardTriangle(mesh, centre, centre + 1 + static_cast<uint32_t>(i), centre + 2 + static_cast<uint32_t>(i));
    }
}

}  // namespace

Mesh CubeMesh(float width, float height, float depth) {
    Mesh mesh;
    const float hx = width / 2.f;
    const float hy = height / 2.f;
    const float hz = depth / 2.f;
    struct Face { Vec3f normal, u, v; };
    const Face faces[] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    const Vec3f half{hx, hy, hz};
    auto scaled = [&](Vec3f v) { return Vec3f{v.x * half.x, v.y * half.y, v.z * half.z}; };
    for (const Face& f : faces) {
        const auto base = static_cast<uint32_t>(mesh.vertices.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            const Vec3f p = scaled(f.normal + f.u * c[0] + f.v * c[1]);
            AddVertex(mesh, p, f.normal, (c[0] + 1) / 2, (c[1] + 1) / 2);
        }
        AddOutwardTriangle(mesh, base, base + 1, base + 2);
        AddOutwardTriangle(mesh, base, base + 2, base + 3);
    }
    return mesh;
}

Mesh SphereMesh(float radius, int slices, int stacks) {
    Mesh mesh;
    for (int s = 0; s <= stacks; ++s) {
        const double lat = -kPi / 2 + kPi * s / stacks;
        // The poles are single points, so their ring collapses exactly.
        const double ring = (s == 0 || s == stacks) ? 0.0 : std::cos(lat);
        for (int i = 0; i <= slices; ++i) {
            const double lon = AroundCircle(i, slices);
            const Vec3f n{static_cast<float>(ring * std::sin(lon)), static_cast<float>(std::sin(lat)),
                          static_cast<float>(ring * std::cos(lon))};
            AddVertex(mesh, n * radius, n, float(i) / float(slices), float(s) / float(stacks));
        }
    }
    AddGrid(mesh, 0, stacks, slices);
    return mesh;
}

Mesh CylinderMesh(float topRadius, float bottomRadius, float height, int slices, int stacks) {
    Mesh mesh;
    if (slices < 3) slices = 3;
    const float slope = height != 0.f ? (bottomRadius - topRadius) / height : 0.f;
    for (int s = 0; s <= stacks; ++s) {
        const float f = float(s) / float(stacks);
        const float y = -height / 2 + height * f;
        const float r = bottomRadius + (topRadius - bottomRadius) * f;
        for (int i = 0; i <= slices; ++i) {
            const double a = AroundCircle(i, slices);
            const auto x = static_cast<float>(std::sin(a));
            const auto z = static_cast<float>(std::cos(a));
            AddVertex(mesh, {r * x, y, r * z}, {x, slope, z}, float(i) / float(slices), f);
        }
    }
    AddGrid(mesh, 0, stacks, slices);
    AddDisc(mesh, bottomRadius, -height / 2, -1.f, slices);
    AddDisc(mesh, topRadius, height / 2, 1.f, slices);
    return mesh;
}

Mesh TorusMesh(float majorRadius, float minorRadius, int rings, int sides) {
    Mesh mesh;
    for (int r = 0; r <= rings; ++r) {
        const double a = AroundCircle(r, rings);
        const Vec3f centreDir{static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)), 0.f};
        for (int s = 0; s <= sides; ++s) {
            const double b = AroundCircle(s, sides);
            const Vec3f n = centreDir * static_cast<float>(std::cos(b)) + Vec3f{0, 0, static_cast<float>(std::sin(b))};
            AddVertex(mesh, centreDir * majorRadius + n * minorRadius, n, float(r) / float(rings), float(s) / float(sides));
        }
    }
    AddGrid(mesh, 0, rings, sides);
    return mesh;
}

}  // namespace orvalde
