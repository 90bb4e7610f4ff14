#pragma once

#include "scene/Camera.h"
#include "scene/HUDSprite.h"
#include "scene/LightSource.h"
#include "scene/Material.h"
#include "scene/Primitives.h"
#include "scene/SceneObject.h"
#include "scene/SpaceText.h"

namespace orvalde {

// The pictures the material library draws on; the program passes its compiled-in JPEGs.
struct LayoutPictures {
    const EmbeddedPicture* bronze = nullptr;      // picture A
    const EmbeddedPicture* background = nullptr;  // picture B
};

// The named objects of the stored layout, owned by the scene tree.
struct StaticScene {
    TGLHUDSprite* MyFon = nullptr;
    TGLDummyCube* Space = nullptr;
    TGLDummyCube* Table = nullptr;
    TGLDummyCube* ssTable = nullptr;
    TGLDummyCube* ss = nullptr;
    TGLFreeForm* Strelkass = nullptr;
    TGLDummyCube* ssDay = nullptr;
    TGLFreeForm* Moon = nullptr;
    TGLFreeForm* StrelkaDay = nullptr;
    TGLDummyCube* Day = nullptr;
    TGLCylinder* luna = nullptr;
    TGLCylinder* luna2 = nullptr;
    TGLDummyCube* ssWeek = nullptr;
    TGLFreeForm* StrelkaWeek = nullptr;
    TGLDummyCube* ssMonth = nullptr;
    TGLSpaceText* Year = nullptr;
    TGLFreeForm* Strelkamonth = nullptr;
    TGLSpaceText* DDay = nullptr;
    TGLDummyCube* mm = nullptr;
    TGLFreeForm* Strelka1 = nullptr;
    TGLDummyCube* hh = nullptr;
    TGLFreeForm* Strelka2 = nullptr;
    TGLDummyCube* TMP = nullptr;
    TGLLightSource* GLLightSource1 = nullptr;
    TGLCamera* Camera = nullptr;
};

// Builds the stored tree into an empty scene and the three materials into the library,
// with every frame taken as stored and every angle recorded without turning.
StaticScene BuildStaticLayout(TGLScene& scene, TGLMaterialLibrary& library, const LayoutPictures& pictures);

// Scene ambient light of the viewer.
constexpr Vec3f kSceneAmbient{0.2f, 0.2f, 0.2f};

}  // namespace orvalde
