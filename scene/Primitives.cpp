#include "scene/Primitives.h"

#include "scene/PrimitiveMeshes.h"

#include <cstdio>

namespace orvalde {

namespace {

std::string Key(const char* format, double a, double b = 0, double c = 0, double d = 0) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    return buffer;
}

// Stores a new value and marks the shape stale only when the value really changes.
template <class T>
void Assign(T& field, T value, bool& changed) {
    if (field != value) {
        field = value;
        changed = true;
    }
}

}  // namespace

#define ORVALDE_SETTER(Class, Setter, field, Type)  \
    void Class::Setter(Type v) {                    \
        bool changed = false;                       \
        Assign(field, v, changed);                  \
        if (changed) GeometryChanged();             \
    }

ORVALDE_SETTER(TGLCube, SetCubeWidth, width_, float)
ORVALDE_SETTER(TGLCube, SetCubeHeight, height_, float)
ORVALDE_SETTER(TGLCube, SetCubeDepth, depth_, float)
ORVALDE_SETTER(TGLSphere, SetRadius, radius_, float)
ORVALDE_SETTER(TGLCylinder, SetTopRadius, top_, float)
ORVALDE_SETTER(TGLCylinder, SetBottomRadius, bottom_, float)
ORVALDE_SETTER(TGLCylinder, SetHeight, height_, float)
ORVALDE_SETTER(TGLCylinder, SetSlices, slices_, int)
ORVALDE_SETTER(TGLTorus, SetMajorRadius, major_, float)
ORVALDE_SETTER(TGLTorus, SetMinorRadius, minor_, float)

#undef ORVALDE_SETTER

const Mesh* TGLCube::Geometry() {
    if (meshRevision_ != GeometryRevision()) {
        mesh_ = CubeMesh(width_, height_, depth_);
        meshRevision_ = GeometryRevision();
    }
    return &mesh_;
}

std::string TGLCube::ShapeKey() const { return Key("cube %.9g %.9g %.9g", width_, height_, depth_); }

PropertyList TGLCube::Properties() const {
    return {{"CubeWidth", double(width_)}, {"CubeHeight", double(height_)}, {"CubeDepth", double(depth_)}};
}

const Mesh* TGLSphere::Geometry() {
    if (meshRevision_ != GeometryRevision()) {
        mesh_ = SphereMesh(radius_);
        meshRevision_ = GeometryRevision();
    }
    return &mesh_;
}

std::string TGLSphere::ShapeKey() const { return Key("sphere %.9g", radius_); }

PropertyList TGLSphere::Properties() const { return {{"Radius", double(radius_)}}; }

const Mesh* TGLCylinder::Geometry() {
    if (meshRevision_ != GeometryRevision()) {
        mesh_ = CylinderMesh(top_, bottom_, height_, slices_);
        meshRevision_ = GeometryRevision();
    }
    return &mesh_;
}

std::string TGLCylinder::ShapeKey() const {
    return Key("cylinder %.9g %.9g %.9g %.0f", top_, bottom_, height_, slices_);
}

PropertyList TGLCylinder::Properties() const {
    return {{"TopRadius", double(top_)}, {"BottomRadius", double(bottom_)}, {"Height", double(height_)},
            {"Slices", slices_}};
}

const Mesh* TGLTorus::Geometry() {
    if (meshRevision_ != GeometryRevision()) {
        mesh_ = TorusMesh(major_, minor_);
        meshRevision_ = GeometryRevision();
    }
    return &mesh_;
}

std::string TGLTorus::ShapeKey() const { return Key("torus %.9g %.9g", major_, minor_); }

PropertyList TGLTorus::Properties() const {
    return {{"MajorRadius", double(major_)}, {"MinorRadius", double(minor_)}};
}

void TGLFreeForm::SetMesh(Mesh mesh, std::string source) {
    mesh_ = std::move(mesh);
    source_ = std::move(source);
    GeometryChanged();
}

std::string TGLFreeForm::ShapeKey() const {
    return "mesh " + source_ + " " + std::to_string(mesh_.vertices.size()) + " " +
           std::to_string(mesh_.indices.size());
}

PropertyList TGLFreeForm::Properties() const {
    return {{"Triangles", static_cast<int>(mesh_.TriangleCount())}};
}

}  // namespace orvalde
