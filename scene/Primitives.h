#pragma once

#include "scene/SceneObject.h"

#include <memory>
#include <utility>

namespace orvalde {

// A kind whose mesh follows its size properties: a size that really changes marks the shape stale, and
// the next draw rebuilds it once, whenever the change comes.
class TGLPrimitive : public TGLBaseSceneObject {
public:
    const Mesh* Geometry() final;
    void ReleaseGeometry() final;

protected:
    template <class T>
    void SetSize(T& field, T value) {
        if (field == value) return;
        field = value;
        GeometryChanged();
    }
    virtual Mesh BuildShape() const = 0;

private:
    Mesh mesh_;
    uint64_t meshRevision_ = ~uint64_t{0};
};

// A closed box centred on the origin.
class TGLCube : public TGLPrimitive {
public:
    const char* KindName() const override { return "TGLCube"; }
    float CubeWidth() const { return width_; }
    float CubeHeight() const { return height_; }
    float CubeDepth() const { return depth_; }
    void SetCubeWidth(float v) { SetSize(width_, v); }
    void SetCubeHeight(float v) { SetSize(height_, v); }
    void SetCubeDepth(float v) { SetSize(depth_, v); }

    std::string ShapeKey() const override;
    PropertyList Properties() const override;

private:
    Mesh BuildShape() const override;

    float width_ = 1.f;
    float height_ = 1.f;
    float depth_ = 1.f;
};

// A sphere centred on the origin, 16 slices by 16 stacks.
class TGLSphere : public TGLPrimitive {
public:
    const char* KindName() const override { return "TGLSphere"; }
    float Radius() const { return radius_; }
    void SetRadius(float v) { SetSize(radius_, v); }

    std::string ShapeKey() const override;
    PropertyList Properties() const override;

private:
    Mesh BuildShape() const override;

    float radius_ = 0.5f;
};

// A cylinder or truncated cone along local Y, closed by two end discs.
class TGLCylinder : public TGLPrimitive {
public:
    const char* KindName() const override { return "TGLCylinder"; }
    float TopRadius() const { return top_; }
    float BottomRadius() const { return bottom_; }
    float Height() const { return height_; }
    int Slices() const { return slices_; }
    void SetTopRadius(float v) { SetSize(top_, v); }
    void SetBottomRadius(float v) { SetSize(bottom_, v); }
    void SetHeight(float v) { SetSize(height_, v); }
    void SetSlices(int v) { SetSize(slices_, v); }

    std::string ShapeKey() const override;
    PropertyList Properties() const override;

private:
    Mesh BuildShape() const override;

    float top_ = 0.5f;
    float bottom_ = 0.5f;
    float height_ = 1.f;
    int slices_ = 16;
};

// A ring in the local X-Y plane around the Z axis; 25 segments around the ring, 15 around the tube.
class TGLTorus : public TGLPrimitive {
public:
    const char* KindName() const override { return "TGLTorus"; }
    float MajorRadius() const { return major_; }
    float MinorRadius() const { return minor_; }
    void SetMajorRadius(float v) { SetSize(major_, v); }
    void SetMinorRadius(float v) { SetSize(minor_, v); }

    std::string ShapeKey() const override;
    PropertyList Properties() const override;

private:
    Mesh BuildShape() const override;

    float major_ = 0.4f;
    float minor_ = 0.1f;
};

// A mesh read from a 3D Studio file, drawn wholly in the object's own material.
class TGLFreeForm : public TGLBaseSceneObject {
public:
    const char* KindName() const override { return "TGLFreeForm"; }

    // Replaces the geometry; position, orientation, scale and material stay. Objects that show one file
    // may hold one mesh between them.
    void SetMesh(std::shared_ptr<const Mesh> mesh, std::string source);
    void SetMesh(Mesh mesh, std::string source) { SetMesh(std::make_shared<const Mesh>(std::move(mesh)), std::move(source)); }
    const std::string& MeshSource() const { return source_; }

    const Mesh* Geometry() override { return mesh_ && !mesh_->Empty() ? mesh_.get() : nullptr; }
    std::string ShapeKey() const override;
    PropertyList Properties() const override;

private:
    std::shared_ptr<const Mesh> mesh_;
    std::string source_;
};

}  // namespace orvalde
