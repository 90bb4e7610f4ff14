#include "scene/PrimitiveMeshes.h"
#include "scene/Primitives.h"
#include "tests/support/MeshChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace orvalde {
namespace {

// Signed volume by the divergence theorem: positive only when every face winds outward and the surface is closed.
double SignedVolume(const Mesh& mesh) {
    double volume = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec3f a = mesh.vertices[mesh.indices[i]].position;
        const Vec3f b = mesh.vertices[mesh.indices[i + 1]].position;
        const Vec3f c = mesh.vertices[mesh.indices[i + 2]].position;
        volume += double(Dot(a, Cross(b, c))) / 6.0;
    }
    return volume;
}

TEST(PrimitiveMeshes, ClosedOutwardSolidsOfTheirSize) {
    struct Case {
        const char* name;
        Mesh mesh;
        double volume;
        double tolerance;  // a faceted shape falls a little short of its round one
        size_t triangles;
    };
    const double pi = kPi;
    const Case cases[] = {
        {"cube", CubeMesh(0.125f, 1.1111112f, 0.2f), 0.125 * 1.1111112 * 0.2, 1e-6, 12},
        {"sphere of 16 by 16", SphereMesh(0.5f), 4.0 / 3.0 * pi * 0.125, 0.04, 16 * 14 * 2 + 2 * 16},
        {"moon disc", CylinderMesh(0.55f, 0.55f, 0.1f, 16), pi * 0.55 * 0.55 * 0.1, 0.03, 16 * 4 * 2 + 2 * 16},
        {"cone, its apex and top disc collapsed", CylinderMesh(0.f, 0.5f, 1.f, 16), pi * 0.25 / 3.0, 0.03,
         16 * 4 * 2},
        {"torus of 25 by 15", TorusMesh(0.4f, 0.1f), 2 * pi * pi * 0.4 * 0.01, 0.05, 25 * 15 * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(IsClosed(c.mesh));
        EXPECT_NEAR(SignedVolume(c.mesh), c.volume, c.volume * c.tolerance);
        // Collapsed triangles at poles and apices are left out.
        EXPECT_LE(c.mesh.TriangleCount(), c.triangles);
        EXPECT_GE(c.mesh.TriangleCount(), c.triangles * 9 / 10);
    }
}

TEST(PrimitiveMeshes, CylinderStandsAlongYWithItsDiscsAtHalfTheHeight) {
    const Mesh mesh = CylinderMesh(0.25f, 0.5f, 2.f, 16);
    float lowest = 0, highest = 0;
    for (const MeshVertex& v : mesh.vertices) {
        lowest = std::min(lowest, v.position.y);
        highest = std::max(highest, v.position.y);
        const float radius = std::hypot(v.position.x, v.position.z);
        if (v.position.y == -1.f) {
            EXPECT_LE(radius, 0.5f + 1e-6f);
        }
        if (v.position.y == 1.f) {
            EXPECT_LE(radius, 0.25f + 1e-6f);
        }
    }
    EXPECT_EQ(lowest, -1.f);
    EXPECT_EQ(highest, 1.f);
}

float Reach(const Mesh& mesh, Vec3f along) {
    float reach = 0;
    for (const MeshVertex& v : mesh.vertices) reach = std::max(reach, Dot(v.position, along));
    return reach;
}

float RadialReach(const Mesh& mesh) {
    float reach = 0;
    for (const MeshVertex& v : mesh.vertices) reach = std::max(reach, std::hypot(v.position.x, v.position.z));
    return reach;
}

// A size set after the shape was first drawn: the next draw shows the new size.
struct RebuildCase {
    const char* name;
    TGLPrimitive& (*make)(TGLScene&);
    void (*change)(TGLPrimitive&);
    float (*measure)(const Mesh&);
    float before;
    float after;
};

template <class Kind>
TGLPrimitive& Make(TGLScene& scene) { return scene.Objects().NewChild<Kind>(); }
template <class Kind>
Kind& As(TGLPrimitive& p) { return dynamic_cast<Kind&>(p); }

const RebuildCase kRebuildCases[] = {
    {"cube width", Make<TGLCube>, [](TGLPrimitive& p) { As<TGLCube>(p).SetCubeWidth(2); },
     [](const Mesh& m) { return Reach(m, {1, 0, 0}); }, 0.5f, 1.f},
    {"cube height", Make<TGLCube>, [](TGLPrimitive& p) { As<TGLCube>(p).SetCubeHeight(0.5f); },
     [](const Mesh& m) { return Reach(m, {0, 1, 0}); }, 0.5f, 0.25f},
    {"cube depth", Make<TGLCube>, [](TGLPrimitive& p) { As<TGLCube>(p).SetCubeDepth(0.2f); },
     [](const Mesh& m) { return Reach(m, {0, 0, 1}); }, 0.5f, 0.1f},
    {"sphere radius", Make<TGLSphere>, [](TGLPrimitive& p) { As<TGLSphere>(p).SetRadius(0.3f); },
     [](const Mesh& m) { return Reach(m, {0, 1, 0}); }, 0.5f, 0.3f},
    {"cylinder top radius", Make<TGLCylinder>, [](TGLPrimitive& p) { As<TGLCylinder>(p).SetTopRadius(0.8f); },
     RadialReach, 0.5f, 0.8f},
    {"cylinder bottom radius", Make<TGLCylinder>, [](TGLPrimitive& p) { As<TGLCylinder>(p).SetBottomRadius(0.6f); },
     RadialReach, 0.5f, 0.6f},
    {"cylinder height", Make<TGLCylinder>, [](TGLPrimitive& p) { As<TGLCylinder>(p).SetHeight(2); },
     [](const Mesh& m) { return Reach(m, {0, 1, 0}); }, 0.5f, 1.f},
    {"cylinder slices: three sides reach sin 120 along X", Make<TGLCylinder>,
     [](TGLPrimitive& p) { As<TGLCylinder>(p).SetSlices(3); }, [](const Mesh& m) { return Reach(m, {1, 0, 0}); },
     0.5f, 0.4330127f},
    {"torus major radius", Make<TGLTorus>, [](TGLPrimitive& p) { As<TGLTorus>(p).SetMajorRadius(1); },
     [](const Mesh& m) { return Reach(m, {1, 0, 0}); }, 0.5f, 1.1f},
    {"torus minor radius", Make<TGLTorus>, [](TGLPrimitive& p) { As<TGLTorus>(p).SetMinorRadius(0.3f); },
     [](const Mesh& m) { return Reach(m, {1, 0, 0}); }, 0.5f, 0.7f},
};

TEST(PrimitiveKinds, EverySizeSetAfterTheFirstDrawRebuildsTheShape) {
    for (const RebuildCase& c : kRebuildCases) {
        SCOPED_TRACE(c.name);
        TGLScene scene;
        TGLPrimitive& object = c.make(scene);
        EXPECT_NEAR(c.measure(*object.Geometry()), c.before, 1e-5f);
        const uint64_t drawn = object.GeometryRevision();
        c.change(object);
        EXPECT_NE(object.GeometryRevision(), drawn);
        EXPECT_NEAR(c.measure(*object.Geometry()), c.after, 1e-5f);
        const uint64_t rebuilt = object.GeometryRevision();
        c.change(object);
        EXPECT_EQ(object.GeometryRevision(), rebuilt) << "an equal value changes nothing";
    }
}

}  // namespace
}  // namespace orvalde
