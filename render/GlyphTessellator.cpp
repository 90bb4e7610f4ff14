#include "render/GlyphTessellator.h"

#include <GL/glu.h>

#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <unordered_map>

namespace orvalde {

namespace {

// Side walls share a normal across a join flatter than this, so flattened curves light smoothly.
constexpr double kSmoothJoinCos = 0.7071067811865476;  // 45 degrees

// What one run of the tessellator collects; handed to every callback as the polygon data.
struct TessRun {
    std::deque<std::array<GLdouble, 3>> points;  // stable storage for fed and combined vertices
    std::vector<OutlineContour> loops;
    std::vector<const GLdouble*> corners;  // three per triangle
    bool failed = false;
};

TessRun& RunOf(void* data) { return *static_cast<TessRun*>(data); }

void GLAPIENTRY OnBegin(GLenum /*type*/, void* data) { RunOf(data).loops.emplace_back(); }

void GLAPIENTRY OnLoopVertex(void* vertex, void* data) {
    const auto* p = static_cast<const GLdouble*>(vertex);
    RunOf(data).loops.back().push_back({p[0], p[1]});
}

void GLAPIENTRY OnTriangleVertex(void* vertex, void* data) {
    RunOf(data).corners.push_back(static_cast<const GLdouble*>(vertex));
}

// Its mere presence makes the tessellator emit separate triangles instead of fans and strips.
void GLAPIENTRY OnEdgeFlag(GLboolean /*flag*/, void* /*data*/) {}

void GLAPIENTRY OnCombine(GLdouble coords[3], void* /*neighbours*/[4], GLfloat /*weights*/[4], void** out,
                          void* data) {
    TessRun& run = RunOf(data);
    run.points.push_back({coords[0], coords[1], 0.0});
    *out = run.points.back().data();
}

void GLAPIENTRY OnError(GLenum /*error*/, void* data) { RunOf(data).failed = true; }

template <class Callback>
_GLUfuncptr AsGluCallback(Callback callback) {
    return reinterpret_cast<_GLUfuncptr>(callback);
}

struct TessDeleter {
    void operator()(GLUtesselator* tess) const { gluDeleteTess(tess); }
};
using TessPtr = std::unique_ptr<GLUtesselator, TessDeleter>;

// Drops repeated and non-finite points, including a closing copy of the first.
OutlineContour Cleaned(const OutlineContour& contour) {
    OutlineContour out;
    out.reserve(contour.size());
    for (const OutlinePoint& p : contour) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (!out.empty() && out.back().x == p.x && out.back().y == p.y) continue;
        out.push_back(p);
    }
    while (out.size() > 1 && out.back().x == out.front().x && out.back().y == out.front().y) out.pop_back();
    return out;
}

// Runs the tessellator over the contours; boundaryOnly gives loops, otherwise triangles.
TessRun Tessellate(const std::vector<OutlineContour>& contours, bool boundaryOnly, GLdouble winding) {
    TessRun run;
    TessPtr tess(gluNewTess());
    if (!tess) {
        run.failed = true;
        return run;
    }
    gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE, winding);
    gluTessProperty(tess.get(), GLU_TESS_BOUNDARY_ONLY, boundaryOnly ? GL_TRUE : GL_FALSE);
    // A fixed normal fixes the orientation: outer loops and triangles come out counter-clockwise seen from +z.
    gluTessNormal(tess.get(), 0.0, 0.0, 1.0);
    gluTessCallback(tess.get(), GLU_TESS_BEGIN_DATA, AsGluCallback(&OnBegin));
    gluTessCallback(tess.get(), GLU_TESS_VERTEX_DATA,
                    boundaryOnly ? AsGluCallback(&OnLoopVertex) : AsGluCallback(&OnTriangleVertex));
    if (!boundaryOnly) gluTessCallback(tess.get(), GLU_TESS_EDGE_FLAG_DATA, AsGluCallback(&OnEdgeFlag));
    gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, AsGluCallback(&OnCombine));
    gluTessCallback(tess.get(), GLU_TESS_ERROR_DATA, AsGluCallback(&OnError));

    gluTessBeginPolygon(tess.get(), &run);
    for (const OutlineContour& raw : contours) {
        const OutlineContour contour = Cleaned(raw);
        if (contour.size() < 3) continue;
        gluTessBeginContour(tess.get());
        for (const OutlinePoint& p : contour) {
            run.points.push_back({p.x, p.y, 0.0});
            GLdouble* stored = run.points.back().data();
            gluTessVertex(tess.get(), stored, stored);
        }
        gluTessEndContour(tess.get());
    }
    gluTessEndPolygon(tess.get());
    return run;
}

// Taken at the single precision the mesh stores, so a sliver cannot end up wound the wrong way there.
double TwiceArea(const GLdouble* a, const GLdouble* b, const GLdouble* c) {
    auto f = [](GLdouble v) { return static_cast<double>(static_cast<float>(v)); };
    return (f(b[0]) - f(a[0])) * (f(c[1]) - f(a[1])) - (f(b[1]) - f(a[1])) * (f(c[0]) - f(a[0]));
}

MeshVertex FaceVertex(double x, double y, float z, float normalZ) {
    MeshVertex v;
    v.position = {static_cast<float>(x), static_cast<float>(y), z};
    v.normal = {0.f, 0.f, normalZ};
    v.u = v.position.x;
    v.v = v.position.y;
    return v;
}

// The front face at z = 0 and, when depth is positive, the back face at z = -depth.
void AddFaces(const std::vector<OutlineContour>& loops, float depth, Mesh& mesh) {
    const TessRun run = Tessellate(loops, false, GLU_TESS_WINDING_ODD);
    if (run.failed) return;

    std::unordered_map<const GLdouble*, uint32_t> frontIndex;
    std::vector<const GLdouble*> used;
    std::vector<std::array<uint32_t, 3>> triangles;
    auto indexOf = [&](const GLdouble* p) {
        auto [it, added] = frontIndex.try_emplace(p, static_cast<uint32_t>(used.size()));
        if (added) used.push_back(p);
        return it->second;
    };
    for (size_t i = 0; i + 2 < run.corners.size(); i += 3) {
        const GLdouble* a = run.corners[i];
        const GLdouble* b = run.corners[i + 1];
        const GLdouble* c = run.corners[i + 2];
        // A sliver with no area stays: it keeps the face's edges matched with the walls.
        if (TwiceArea(a, b, c) < 0.0) std::swap(b, c);
        triangles.push_back({indexOf(a), indexOf(b), indexOf(c)});
    }

    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (const GLdouble* p : used) mesh.vertices.push_back(FaceVertex(p[0], p[1], 0.f, 1.f));
    for (const auto& t : triangles) mesh.indices.insert(mesh.indices.end(), {base + t[0], base + t[1], base + t[2]});
    if (depth <= 0.f) return;

    const auto backBase = static_cast<uint32_t>(mesh.vertices.size());
    for (const GLdouble* p : used) mesh.vertices.push_back(FaceVertex(p[0], p[1], -depth, -1.f));
    for (const auto& t : triangles)
        mesh.indices.insert(mesh.indices.end(), {backBase + t[0], backBase + t[2], backBase + t[1]});
}

struct Normal2 {
    double x = 0.0;
    double y = 0.0;
};

Normal2 Unit(double x, double y) {
    const double len = std::hypot(x, y);
    return len > 0.0 ? Normal2{x / len, y / len} : Normal2{};
}

// Walls from z = 0 down to z = -depth along each loop; solid lies left of every loop, so outward is right.
void AddWalls(const std::vector<OutlineContour>& loops, float depth, Mesh& mesh) {
    for (const OutlineContour& raw : loops) {
        const OutlineContour loop = Cleaned(raw);
        const size_t n = loop.size();
        if (n < 3) continue;
        std::vector<Normal2> edgeNormal(n);
        for (size_t i = 0; i < n; ++i) {
            const OutlinePoint& a = loop[i];
            const OutlinePoint& b = loop[(i + 1) % n];
            edgeNormal[i] = Unit(b.y - a.y, a.x - b.x);
        }
        // At a smooth join both walls take the mean normal; at a corner each keeps its own.
        std::vector<bool> smooth(n);
        std::vector<Normal2> joinNormal(n);
        for (size_t k = 0; k < n; ++k) {
            const Normal2 before = edgeNormal[(k + n - 1) % n];
            const Normal2 after = edgeNormal[k];
            smooth[k] = before.x * after.x + before.y * after.y >= kSmoothJoinCos;
            joinNormal[k] = Unit(before.x + after.x, before.y + after.y);
        }
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + 1) % n;
            const Normal2 na = smooth[i] ? joinNormal[i] : edgeNormal[i];
            const Normal2 nb = smooth[j] ? joinNormal[j] : edgeNormal[i];
            const auto base = static_cast<uint32_t>(mesh.vertices.size());
            auto wallVertex = [&](const OutlinePoint& p, float z, Normal2 normal) {
                MeshVertex v;
                v.position = {static_cast<float>(p.x), static_cast<float>(p.y), z};
                v.normal = {static_cast<float>(normal.x), static_cast<float>(normal.y), 0.f};
                v.u = v.position.x;
                v.v = v.position.y;
                mesh.vertices.push_back(v);
            };
            wallVertex(loop[i], 0.f, na);
            wallVertex(loop[i], -depth, na);
            wallVertex(loop[j], -depth, nb);
            wallVertex(loop[j], 0.f, nb);
            mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
}

}  // namespace

std::vector<OutlineContour> BoundaryLoops(const std::vector<OutlineContour>& contours) {
    TessRun run = Tessellate(contours, true, GLU_TESS_WINDING_NONZERO);
    if (run.failed) return {};
    std::vector<OutlineContour> loops;
    for (OutlineContour& loop : run.loops) {
        if (loop.size() >= 3) loops.push_back(std::move(loop));
    }
    return loops;
}

Mesh TessellateOutline(const std::vector<OutlineContour>& contours, float extrusion) {
    Mesh mesh;
    const std::vector<OutlineContour> loops = BoundaryLoops(contours);
    if (loops.empty()) return mesh;
    const float depth = extrusion > 0.f ? extrusion : 0.f;
    AddFaces(loops, depth, mesh);
    if (mesh.Empty()) return mesh;
    if (depth > 0.f) AddWalls(loops, depth, mesh);
    return mesh;
}

}  // namespace orvalde
