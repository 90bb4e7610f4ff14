#pragma once

#include "scene/Mat4.h"
#include "scene/Mesh.h"
#include "scene/Vec3.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace orvalde {

class TGLScene;
class TGLMaterialLibrary;
class TGLBaseSceneObject;

// Called once per frame with the object being progressed; newTime is frame time in seconds.
using TGLProgressEvent = std::function<void(TGLBaseSceneObject& sender, double deltaTime, double newTime)>;

// A kind's own property as it is listed in a scene dump.
using PropertyValue = std::variant<double, int, bool, std::string>;
using PropertyList = std::vector<std::pair<std::string, PropertyValue>>;

// Folds an angle in degrees into [-180, 180] the way the recorded angles are kept.
float FoldAngle(float degrees);

class TGLBaseSceneObject {
public:
    virtual ~TGLBaseSceneObject();
    TGLBaseSceneObject(const TGLBaseSceneObject&) = delete;
    TGLBaseSceneObject& operator=(const TGLBaseSceneObject&) = delete;

    // The class name of the kind, as the scene dump prints it ("TGLCube").
    virtual const char* KindName() const = 0;

    // Creates an object of the kind with the values of a new object and appends it as the last child.
    template <class Kind>
    Kind& NewChild() {
        auto child = std::unique_ptr<Kind>(new Kind());
        Kind& ref = *child;
        Adopt(std::move(child));
        return ref;
    }

    TGLBaseSceneObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<TGLBaseSceneObject>>& Children() const { return children_; }
    TGLScene* Scene() const { return scene_; }

    std::string Name;
    Vec3f Position{0.f, 0.f, 0.f};
    Vec3f Direction{0.f, 0.f, 1.f};  // local +Z in the parent's frame
    Vec3f Up{0.f, 1.f, 0.f};         // local +Y in the parent's frame
    Vec3f Scale{1.f, 1.f, 1.f};
    bool Visible = true;
    int32_t Tag = 0;
    TGLProgressEvent OnProgress;

    // Setting an angle turns the object by the change about its current axis, so the order of settings matters.
    float PitchAngle() const { return pitch_; }
    float TurnAngle() const { return turn_; }
    float RollAngle() const { return roll_; }
    void SetPitchAngle(float degrees);
    void SetTurnAngle(float degrees);
    void SetRollAngle(float degrees);
    // Back to a new object's orientation: Direction +Z, Up +Y, every recorded angle 0.
    void ResetOrientation();

    // The material is chosen by name, then from a library, as the layout always does it.
    void SetMaterialName(std::string name) { materialName_ = std::move(name); }
    void SetMaterialLibrary(const TGLMaterialLibrary* library) { materialLibrary_ = library; }
    // Both at once, name first, for every object the program builds.
    void UseMaterial(std::string name, const TGLMaterialLibrary& library) {
        SetMaterialName(std::move(name));
        SetMaterialLibrary(&library);
    }
    const std::string& MaterialName() const { return materialName_; }
    const TGLMaterialLibrary* MaterialLibrary() const { return materialLibrary_; }

    // The local X axis, Up x Direction.
    Vec3f Left() const { return Cross(Up, Direction); }
    Mat4 LocalMatrix() const;
    Mat4 WorldMatrix() const;

    // The shape this kind draws in its own frame; nullptr for kinds that draw no mesh.
    virtual const Mesh* Geometry() { return nullptr; }
    // Changes whenever the drawn shape changes, so a renderer knows to fetch it again. Revisions are
    // unique across all objects, so an object made where a freed one lived is never mistaken for it.
    uint64_t GeometryRevision() const { return geometryRevision_; }
    // Objects with equal keys draw the same mesh and may share one GPU buffer.
    virtual std::string ShapeKey() const { return {}; }
    // Frees the shape once a renderer keeps its own copy, where it can be built again: the next
    // Geometry() builds it anew. Kinds whose shape cannot be built again keep it.
    virtual void ReleaseGeometry() {}

    virtual PropertyList Properties() const { return {}; }

protected:
    TGLBaseSceneObject() : geometryRevision_(NextGeometryRevision()) {}
    void GeometryChanged() { geometryRevision_ = NextGeometryRevision(); }

private:
    friend class TGLScene;
    void Adopt(std::unique_ptr<TGLBaseSceneObject> child);
    void SetAngle(float& recorded, float degrees, Vec3f axis);
    bool LoadingLayout() const;
    static uint64_t NextGeometryRevision();

    TGLBaseSceneObject* parent_ = nullptr;
    TGLScene* scene_ = nullptr;
    std::vector<std::unique_ptr<TGLBaseSceneObject>> children_;
    float pitch_ = 0.f;
    float turn_ = 0.f;
    float roll_ = 0.f;
    std::string materialName_;
    const TGLMaterialLibrary* materialLibrary_ = nullptr;
    uint64_t geometryRevision_;
};

// Groups and pivots its children; draws nothing.
class TGLDummyCube : public TGLBaseSceneObject {
public:
    const char* KindName() const override { return "TGLDummyCube"; }

};

// Raised when a progress handler is given an object of another kind than the one it moves.
class InvalidCast : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The object as the kind a handler expects; any other kind raises InvalidCast.
template <class Kind>
Kind& CheckedCast(TGLBaseSceneObject& object) {
    if (auto* kind = dynamic_cast<Kind*>(&object)) return *kind;
    throw InvalidCast(std::string("Invalid class typecast: a ") + object.KindName() + " is not the kind this handler moves");
}

class GlyphSource;

// The scene tree: its root, the layout-loading mode and the services its objects draw on.
class TGLScene {
public:
    TGLScene();
    ~TGLScene();

    TGLDummyCube& Objects() { return *root_; }
    const TGLDummyCube& Objects() const { return *root_; }

    // While the stored layout is read, setting an angle only records it; the stored vectors stand.
    void BeginLayoutLoading() { loadingLayout_ = true; }
    void EndLayoutLoading() { loadingLayout_ = false; }
    bool IsLoadingLayout() const { return loadingLayout_; }

    void SetGlyphSource(GlyphSource* glyphs) { glyphs_ = glyphs; }
    GlyphSource* Glyphs() const { return glyphs_; }

    // Runs every progress handler: depth first, children before their parent, the last child first.
    void Progress(double deltaTime, double newTime);

    // The light every surface gets besides the light source's; the viewer's own default is a fifth of white.
    Vec3f Ambient{0.2f, 0.2f, 0.2f};

private:
    std::unique_ptr<TGLDummyCube> root_;
    bool loadingLayout_ = false;
    GlyphSource* glyphs_ = nullptr;
};

}  // namespace orvalde
