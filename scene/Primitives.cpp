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

}  // namespace

const Mesh* TGLPrimitive::Geometry() {
    if (meshRevision_ != GeometryRevision()) {
        mesh_ = BuildShape();
        meshRevision_ = GeometryRevision();
    }
    return &mesh_;
}

void TGLPrimitive::ReleaseGeometry() {
    mesh_ = Mesh{};
    meshRevision_ = ~uint64_t{0};
}

Mesh TGLCube::BuildShape() const { return CubeMesh(width_, height_, depth_); }

std::string TGLCube::ShapeKey() const { return Key("cube %.9g %.9g %.9g", width_, height_, depth_); }

PropertyList TGLCube::Properties() const {
    return {{"CubeWidth", double(width_)}, {"CubeHeight", double(height_)}, {"CubeDepth", double(depth_)}};
}

Mesh TGLSphere::BuildShape() const { return SphereMesh(radius_); }

std::string TGLSphere::ShapeKey() const { return Key("sphere %.9g", radius_); }

PropertyList TGLSphere::Properties() const { return {{"Radius", double(radius_)}}; }

Mesh TGLCylinder::BuildShape() const { return CylinderMesh(top_, bottom_, height_, slices_); }

std::string TGLCylinder::ShapeKey() const {
    return Key("cylinder %.9g %.9g %.9g %.0f", top_, bottom_, height_, slices_);
}

PropertyList TGLCylinder::Properties() const {
    return {{"TopRadius", double(top_)}, {"BottomRadius", double(bottom_)}, {"Height", double(height_)},
            {"Slices", slices_}};
}

Mesh TGLTorus::BuildShape() const { return TorusMesh(major_, minor_); }

std::string TGLTorus::ShapeKey() const { return Key("torus %.9g %.9g", major_, minor_); }

PropertyList TGLTorus::Properties() const {
    return {{"MajorRadius", double(major_)}, {"MinorRadius", double(minor_)}};
}

void TGLFreeForm::SetMesh(std::shared_ptr<const Mesh> mesh, std::string source) {
    mesh_ = std::move(mesh);
    source_ = std::move(source);
    GeometryChanged();
}

std::string TGLFreeForm::ShapeKey() const {
    if (!mesh_) return {};
    return "mesh " + source_ + " " + std::to_string(mesh_->vertices.size()) + " " +
           std::to_string(mesh_->indices.size());
}

PropertyList TGLFreeForm::Properties() const {
    return {{"Triangles", static_cast<int>(mesh_ ? mesh_->TriangleCount() : 0)}};
}

}  // namespace orvalde
