#pragma once

#include "scene/SceneObject.h"

namespace orvalde {

// Near plane, spans on it and far plane of the perspective projection; distances in scene units.
struct Frustum {
    double nearPlane = 0;
    double left = 0;
    double right = 0;
    double bottom = 0;
    double top = 0;
    double farPlane = 0;
};

// The projection of a viewer of width x height pixels for a focal length and depth of view.
Frustum ProjectionFor(int width, int height, float focalLength, float depthOfView);

// The point of view: looks from its position toward the origin of its target, its own Up up on screen.
class TGLCamera : public TGLBaseSceneObject {
public:
    const char* KindName() const override { return "TGLCamera"; }

    TGLBaseSceneObject* TargetObject = nullptr;
    float DepthOfView = 100.f;

    float FocalLength() const { return focalLength_; }
    // A value of 0 or less becomes 1.
    void SetFocalLength(float v) { focalLength_ = v <= 0.f ? 1.f : v; }

    // The world-to-eye matrix.
    Mat4 ViewMatrix() const;

    PropertyList Properties() const override;

private:
    float focalLength_ = 50.f;
};

// The OpenGL perspective matrix of a frustum.
Mat4 PerspectiveMatrix(const Frustum& f);

}  // namespace orvalde
