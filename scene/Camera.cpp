#include "scene/Camera.h"

#include <algorithm>

namespace orvalde {

Frustum ProjectionFor(int width, int height, float focalLength, float depthOfView) {
    const double w = std::max(width, 1);
    const double h = std::max(height, 1);
    const double m = std::max(w, h);
    Frustum f;
    // The focal length is in millimetres of a 96 dpi screen, so the near plane scales with the pixel size.
    f.nearPlane = double(focalLength) * 2.0 * 96.0 / (m * 25.4);
    f.right = w / (2.0 * m);
    f.left = -f.right;
    f.top = h / (2.0 * m);
    f.bottom = -f.top;
    f.farPlane = f.nearPlane + double(depthOfView);
    return f;
}

Mat4 PerspectiveMatrix(const Frustum& f) {
    const double n = f.nearPlane;
    const double fa = f.farPlane;
    Mat4 p;
    p.m.fill(0.f);
    p.at(0, 0) = static_cast<float>(2 * n / (f.right - f.left));
    p.at(1, 1) = static_cast<float>(2 * n / (f.top - f.bottom));
    p.at(0, 2) = static_cast<float>((f.right + f.left) / (f.right - f.left));
    p.at(1, 2) = static_cast<float>((f.top + f.bottom) / (f.top - f.bottom));
    p.at(2, 2) = static_cast<float>(-(fa + n) / (fa - n));
    p.at(2, 3) = static_cast<float>(-2 * fa * n / (fa - n));
    p.at(3, 2) = -1.f;
    return p;
}

Mat4 TGLCamera::ViewMatrix() const {
    const Mat4 world = WorldMatrix();
    const Vec3f eye = world.TransformPoint({0, 0, 0});
    Vec3f forward = TargetObject != nullptr ? TargetObject->WorldMatrix().TransformPoint({0, 0, 0}) - eye
                                            : world.TransformVector({0, 0, 1});
    forward = Normalized(forward);
    const Vec3f up = Normalized(world.TransformVector({0.f, 1.f, 0.f}));
    Vec3f side = Cross(forward, up);
    if (Length(side) < 1e-6f) side = {1.f, 0.f, 0.f};
    side = Normalized(side);
    const Vec3f trueUp = Cross(side, forward);
    Mat4 v;
    v.at(0, 0) = side.x;
    v.at(0, 1) = side.y;
    v.at(0, 2) = side.z;
    v.at(1, 0) = trueUp.x;
    v.at(1, 1) = trueUp.y;
    v.at(1, 2) = trueUp.z;
    v.at(2, 0) = -forward.x;
    v.at(2, 1) = -forward.y;
    v.at(2, 2) = -forward.z;
    v.at(0, 3) = -Dot(side, eye);
    v.at(1, 3) = -Dot(trueUp, eye);
    v.at(2, 3) = Dot(forward, eye);
    return v;
}

PropertyList TGLCamera::Properties() const {
    return {{"FocalLength", double(focalLength_)},
            {"DepthOfView", double(DepthOfView)},
            {"TargetObject", TargetObject != nullptr ? TargetObject->Name : std::string()}};
}

}  // namespace orvalde
