#pragma once

#include "scene/SceneObject.h"

namespace orvalde {

enum class LightStyle { lsSpot, lsOmni, lsParallel };

// A point light at the object's origin.
class TGLLightSource : public TGLBaseSceneObject {
public:
    const char* KindName() const override { return "TGLLightSource"; }
    LightStyle Style = LightStyle::lsSpot;
    float SpotCutOff = 180.f;
    Vec3f SpotDirection{0.f, 0.f, 1.f};
    Vec3f Diffuse{1.f, 1.f, 1.f};
    Vec3f Ambient{0.f, 0.f, 0.f};
    Vec3f Specular{0.f, 0.f, 0.f};
    float ConstAttenuation = 1.f;
    float LinearAttenuation = 0.f;
    float QuadraticAttenuation = 0.f;

    PropertyList Properties() const override {
        return {{"SpotCutOff", double(SpotCutOff)},
                {"ConstAttenuation", double(ConstAttenuation)},
                {"LinearAttenuation", double(LinearAttenuation)},
                {"QuadraticAttenuation", double(QuadraticAttenuation)}};
    }
};

}  // namespace orvalde
