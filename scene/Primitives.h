#pragma once

#include "scene/SceneObject.h"

namespace orvalde {

// A closed box centred on the origin.
class TGLCube : public TGLBaseSceneObject {
public:
    const char* KindName() const override { return "TGLCube"; }
    float CubeWidth() const { return width_; }
    float CubeHeight() const { return height_; }
    float CubeDepth() const { return depth_; }
    void SetCubeWidth(float v);
    void SetCubeHeight(float v);
    void SetCubeDepth(float v);

    const Mesh* Geometry() override;
    std::string ShapeKey() const override;
    PropertyList Properties() const override;

private:
    float width_ = 1.f;
    float height_ = 1.f;
    float depth_ = 1.f;
    Mesh mesh_;
    uint64_t meshRevision_ = ~uint64_t{0};
};

// A sphere centred on the origin, 16 slices by 16 stacks.
class TGLSphere : public TGLBaseSceneObject {
public:
    const char* KindName() const override { return "TGLSphere"; }
    float Radius() const { return radius_; }
    void SetRadius(float v);

    const Mesh* Geometry() override;
    std::string ShapeKey() const override;
    PropertyList Properties() const override;

private:
    float radius_ = 0.5f;
    Mesh mesh_;
    uint64_t meshRevision_ = ~uint64_t{0};
};

// A cylinder or truncated cone along local Y, closed by two end discs.
class TGLCylinder : public TGLBaseSceneObject {
public:
    const char* KindName() const override { return "TGLCylinder"; }
    float TopRadius() const { return top_; }
    float BottomRadius() const { return bottom_; }
    float Height() const { return height_; }
    int Slices() const { return slices_; }
    void SetTopRadius(float v);
    void SetBottomRadius(float v);
    void SetHeight(float v);
    void SetSlices(int v);

    const Mesh* Geometry() override;
    std::string ShapeKey() const override;
    PropertyList Properties() const override;

private:
    float top_ = 0.5f;
    float bottom_ = 0.5f;
    float height_ = 1.f;
    int slices_ = 16;
    Mesh mesh_;
    uint64_t meshRevision_ = ~uint64_t{0};
};

// A ring in the local X-Y plane around the Z axis; 25 segments around the ring, 15 around the tube.
class TGLTorus : public TGLBaseSceneObject {
public:
    const char* KindName() const override { return "TGLTorus"; }
    float MajorRadius() const { return major_; }
    float MinorRadius() const { return minor_; }
    void SetMajorRadius(float v);
    void SetMinorRadius(float v);

    const Mesh* Geometry() override;
    std::string ShapeKey() const override;
    PropertyList Properties() const override;

private:
    float major_ = 0.4f;
    float minor_ = 0.1f;
    Mesh mesh_;
    uint64_t meshRevision_ = ~uint64_t{0};
};

// A mesh read from a 3D Studio file, drawn wholly in the object's own material.
class TGLFreeForm : public TGLBaseSceneObject {
public:
    const char* KindName() const override { return "TGLFreeForm"; }

    // Replaces the geometry; position, orientation, scale and material stay.
    void SetMesh(Mesh mesh, std::string source);
    const std::string& MeshSource() const { return source_; }

    const Mesh* Geometry() override { return mesh_.Empty() ? nullptr : &mesh_; }
    std::string ShapeKey() const override;
    PropertyList Properties() const override;

private:
    Mesh mesh_;
    std::string source_;
};

}  // namespace orvalde
