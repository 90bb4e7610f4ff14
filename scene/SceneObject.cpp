#include "scene/SceneObject.h"

#include <atomic>
#include <cmath>

namespace orvalde {

float FoldAngle(float degrees) {
    float r = degrees - 360.f * std::trunc(degrees / 360.f);
    if (r > 180.f) {
        r -= 360.f;
    } else if (r < -180.f) {
        r += 360.f;
    }
    return r;
}

TGLBaseSceneObject::~TGLBaseSceneObject() = default;

uint64_t TGLBaseSceneObject::NextGeometryRevision() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void TGLBaseSceneObject::Adopt(std::unique_ptr<TGLBaseSceneObject> child) {
    child->parent_ = this;
    child->scene_ = scene_;
    children_.push_back(std::move(child));
}

bool TGLBaseSceneObject::LoadingLayout() const { return scene_ != nullptr && scene_->IsLoadingLayout(); }

void TGLBaseSceneObject::SetAngle(float& recorded, float degrees, Vec3f axis) {
    if (degrees == recorded) return;
    if (!LoadingLayout()) {
        const Vec3f unitAxis = Normalized(axis);
        // The change is taken modulo a whole turn first: a hand's angle grows without bound, and a
        // rotation by thousands of turns in float would lose the fraction that moves it this frame.
        const double change = std::remainder(double(degrees) - double(recorded), 360.0);
        const float radians = static_cast<float>(DegreesToRadians(change));
        Up = Normalized(RotateAbout(Up, unitAxis, radians));
        Direction = Normalized(RotateAbout(Direction, unitAxis, radians));
    }
    recorded = FoldAngle(degrees);
}

void TGLBaseSceneObject::SetPitchAngle(float degrees) { SetAngle(pitch_, degrees, Cross(Direction, Up)); }
void TGLBaseSceneObject::SetTurnAngle(float degrees) { SetAngle(turn_, degrees, Up); }
void TGLBaseSceneObject::SetRollAngle(float degrees) { SetAngle(roll_, degrees, Direction); }

void TGLBaseSceneObject::ResetOrientation() {
    Direction = {0.f, 0.f, 1.f};
    Up = {0.f, 1.f, 0.f};
    pitch_ = turn_ = roll_ = 0.f;
}

Mat4 TGLBaseSceneObject::LocalMatrix() const {
    return Mat4::FromAxes(Left() * Scale.x, Up * Scale.y, Direction * Scale.z, Position);
}

Mat4 TGLBaseSceneObject::WorldMatrix() const {
    const Mat4 local = LocalMatrix();
    return parent_ != nullptr ? parent_->WorldMatrix() * local : local;
}

TGLScene::TGLScene() : root_(std::make_unique<TGLDummyCube>()) { root_->scene_ = this; }

TGLScene::~TGLScene() = default;

namespace {

void ProgressTree(TGLBaseSceneObject& object, double deltaTime, double newTime) {
    const auto& children = object.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) ProgressTree(**it, deltaTime, newTime);
    if (object.OnProgress) object.OnProgress(object, deltaTime, newTime);
}

}  // namespace

void TGLScene::Progress(double deltaTime, double newTime) { ProgressTree(*root_, deltaTime, newTime); }

}  // namespace orvalde
