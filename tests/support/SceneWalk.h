#pragma once

#include "scene/SceneObject.h"

#include <string>

namespace orvalde {

// Walks the tree depth first, each object before its children, children in list order.
template <class Visit>
void ForEachObject(const TGLBaseSceneObject& from, Visit&& visit) {
    for (const auto& child : from.Children()) {
        visit(*child);
        ForEachObject(*child, visit);
    }
}

// The first object of that name, depth first; nullptr when there is none.
inline const TGLBaseSceneObject* FindObject(const TGLScene& scene, const std::string& name) {
    const TGLBaseSceneObject* found = nullptr;
    ForEachObject(scene.Objects(), [&](const TGLBaseSceneObject& o) {
        if (found == nullptr && o.Name == name) found = &o;
    });
    return found;
}

}  // namespace orvalde
