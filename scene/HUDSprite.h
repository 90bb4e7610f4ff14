#pragma once

#include "scene/SceneObject.h"

namespace orvalde {

// A screen-aligned picture of Width x Height pixels centred on viewer pixel (Position.x, Position.y),
// counted from the top-left corner with y growing downward; drawn without depth.
class TGLHUDSprite : public TGLBaseSceneObject {
public:
    const char* KindName() const override { return "TGLHUDSprite"; }
    float Width = 16.f;
    float Height = 16.f;

    PropertyList Properties() const override {
        return {{"Width", double(Width)}, {"Height", double(Height)}};
    }
};

}  // namespace orvalde
