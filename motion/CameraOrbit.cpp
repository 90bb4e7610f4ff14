#include "motion/CameraOrbit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orvalde {

namespace {

constexpr float kPiF = static_cast<float>(kPi);
// How near the pitch may come to straight above or below the target, in radians.
constexpr float kPoleMargin = 0.025f;

float Radians(float degrees) { return degrees * kPiF / 180.f; }

// A distance the view can still be built from: its square is a normal float, neither lost to 0 nor infinite.
bool UsableDistance(Vec3f offset) {
    const float squared = Dot(offset, offset);
    return squared >= std::numeric_limits<float>::min() && squared <= std::numeric_limits<float>::max();
}

Vec3f TargetOrigin(const TGLCamera& camera) {
    return camera.TargetObject->WorldMatrix().TransformPoint({0.f, 0.f, 0.f});
}

}  // namespace

Vec3f OrbitTarget(Vec3f position, Vec3f target, Vec3f up, float pitchDegrees, float turnDegrees) {
    const Vec3f v = position - target;
    if (!UsableDistance(v)) return position;
    const float dist = Length(v);
    const Vec3f n = v * (1.f / dist);
    const Vec3f u = Normalized(up);

    Vec3f r = Cross(u, n);
    r = Length(r) < 0.001f ? Vec3f{1.f, 0.f, 0.f} : Normalized(r);
    // Rounding can put the cosine a hair outside [-1, 1], where arccos has no value.
    const float a = std::acos(std::clamp(Dot(u, n), -1.f, 1.f));
    const float swung = std::clamp(a + Radians(pitchDegrees), kPoleMargin, kPiF - kPoleMargin);
    const Vec3f w = RotateAbout(RotateAbout(u, r, swung), u, Radians(turnDegrees));
    const Vec3f moved = target + w * dist;
    return UsableDistance(moved - target) ? moved : position;
}

Vec3f ScaleTargetDistance(Vec3f position, Vec3f target, float ratio) {
    const Vec3f v = position - target;
    const Vec3f moved = position + v * (ratio - 1.f);
    // Past what a float can hold the camera would land on its target or at infinity and never come back.
    if (!UsableDistance(moved - target)) return position;
    return moved;
}

void OrbitTarget(TGLCamera& camera, float pitchDegrees, float turnDegrees) {
    if (camera.TargetObject == nullptr) return;
    camera.Position = OrbitTarget(camera.Position, TargetOrigin(camera), camera.Up, pitchDegrees, turnDegrees);
}

void ScaleTargetDistance(TGLCamera& camera, float ratio) {
    if (camera.TargetObject == nullptr) return;
    camera.Position = ScaleTargetDistance(camera.Position, TargetOrigin(camera), ratio);
}

float DragDegrees(int lastPixel, int pixel) {
    // In 64 bits, so that no pair of positions overflows.
    return static_cast<float>(static_cast<int64_t>(lastPixel) - pixel);
}

float WheelZoomRatio(int wheelDelta) { return std::pow(1.1f, static_cast<float>(wheelDelta) / 120.f); }

}  // namespace orvalde
