#include "scene/StaticLayout.h"
#include "tests/support/SceneWalk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvalde {
namespace {

struct Layout {
    TGLScene scene;
    TGLMaterialLibrary library;
    StaticScene s = BuildStaticLayout(scene, library, {});
};

std::string PathOf(const TGLBaseSceneObject& o) {
    std::string path = o.Name;
    for (const TGLBaseSceneObject* p = o.Parent(); p != nullptr && p->Parent() != nullptr; p = p->Parent()) {
        path = p->Name + "/" + path;
    }
    return path;
}

TEST(StaticLayout, TheTreeInOutlineOrder) {
    Layout layout;
    std::vector<std::string> seen;
    ForEachObject(layout.scene.Objects(), [&](const TGLBaseSceneObject& o) {
        seen.push_back(PathOf(o) + " " + o.KindName());
    });
    const std::vector<std::string> expected{
        "MyFon TGLHUDSprite",
        "Space TGLDummyCube",
        "Space/Table TGLDummyCube",
        "Space/ssTable TGLDummyCube",
        "Space/ssTable/ss TGLDummyCube",
        "Space/ssTable/ss/Strelkass TGLFreeForm",
        "Space/ssDay TGLDummyCube",
        "Space/ssDay/Moon TGLFreeForm",
        "Space/ssDay/StrelkaDay TGLFreeForm",
        "Space/ssDay/Day TGLDummyCube",
        "Space/ssDay/Day/luna TGLCylinder",
        "Space/ssDay/Day/luna2 TGLCylinder",
        "Space/ssWeek TGLDummyCube",
        "Space/ssWeek/StrelkaWeek TGLFreeForm",
        "Space/ssMonth TGLDummyCube",
        "Space/ssMonth/Year TGLSpaceText",
        "Space/ssMonth/Strelkamonth TGLFreeForm",
        "Space/ssMonth/DDay TGLSpaceText",
        "Space/mm TGLDummyCube",
        "Space/mm/Strelka1 TGLFreeForm",
        "Space/hh TGLDummyCube",
        "Space/hh/Strelka2 TGLFreeForm",
        "TMP TGLDummyCube",
        "TMP/GLLightSource1 TGLLightSource",
        "Camera TGLCamera",
    };
    EXPECT_EQ(seen, expected);
}

struct FrameRow {
    const char* name;
    Vec3f position;
    Vec3f direction;
    Vec3f up;
    Vec3f angles;  // pitch, turn, roll as recorded
    Vec3f scale;
    const char* material;
};

const Vec3f kZ{0, 0, 1};
const Vec3f kY{0, 1, 0};
const Vec3f kNone{0, 0, 0};
const Vec3f kOne{1, 1, 1};
const Vec3f kSmallHand{0.15f, 0.25f, 0.15f};
const Vec3f kMainHand{0.75f, 0.75f, 0.75f};
const Vec3f kMoon{1.2f, 1.2f, 1.2f};

const FrameRow kFrames[] = {
    {"MyFon", {400, 300, 0}, kZ, kY, kNone, kOne, "MyFonColor"},
    {"ssTable", {-8, -8, -2}, kZ, kY, kNone, kOne, ""},
    {"Strelkass", kNone, {0, -1, 0}, {0, 0, 1}, {-90, 0, 0}, kSmallHand, "MainColor"},
    {"ssDay", {-8, 8, -2}, kZ, kY, kNone, kOne, ""},
    {"Moon", {0, 0, -0.5f}, {0, 1, 0}, {0, 0, -1}, {90, 90, 90}, kMoon, "MainColor"},
    {"StrelkaDay", {0, -0.3f, -0.25f}, {0, -1, 0}, {0, 0, 1}, {-90, 0, 0}, kSmallHand, "MainColor"},
    {"luna", {0, 1, -0.4f}, {0, 1, 0}, {0, 0, -1}, {90, 0, 0}, kMoon, "LStrelki"},
    {"luna2", {0, -1, -0.4f}, {0, 1, 0}, {0, 0, -1}, {90, 0, 0}, kMoon, "LStrelki"},
    {"ssWeek", {8, 8, -2}, kZ, kY, kNone, kOne, ""},
    {"StrelkaWeek", kNone, {0, 1, 0}, {0, 0, 1}, {-90, 180, 0}, kSmallHand, "MainColor"},
    {"ssMonth", {8, -8, -2}, kZ, kY, kNone, kOne, ""},
    {"Year", {-1.5f, -2, -0.2f}, kZ, kY, kNone, kOne, "LStrelki"},
    {"Strelkamonth", kNone, {0, 1, 0}, {0, 0, 1}, {-90, 180, 0}, kSmallHand, "MainColor"},
    {"DDay", {-1, 1, -0.2f}, kZ, kY, kNone, kOne, "LStrelki"},
    {"mm", kNone, kZ, kY, kNone, kOne, ""},
    {"Strelka1", {0, 0, 0.2f}, {0, 1, 0}, {0, 0, 1}, {90, 0, 180}, kMainHand, "MainColor"},
    {"Strelka2", kNone, {0, 1, 0}, {0, 0, -1}, {90, 0, 0}, kMainHand, "MainColor"},
    {"GLLightSource1", {0, 0, 20}, kZ, kY, kNone, kOne, ""},
    {"Camera", {0, 0, 200}, kZ, kY, kNone, kOne, ""},
};

TEST(StaticLayout, FramesAndRecordedAnglesAreTakenAsStored) {
    Layout layout;
    for (const FrameRow& row : kFrames) {
        SCOPED_TRACE(row.name);
        const TGLBaseSceneObject* o = FindObject(layout.scene, row.name);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Position, row.position);
        EXPECT_EQ(o->Direction, row.direction);
        EXPECT_EQ(o->Up, row.up);
        EXPECT_EQ(o->Scale, row.scale);
        EXPECT_EQ(o->PitchAngle(), row.angles.x);
        EXPECT_EQ(o->TurnAngle(), row.angles.y);
        EXPECT_EQ(o->RollAngle(), row.angles.z);
        EXPECT_EQ(o->MaterialName(), row.material);
        if (*row.material != '\0') {
            EXPECT_EQ(o->MaterialLibrary(), &layout.library);
        }
    }
}

TEST(StaticLayout, HandsPointAsTheLayoutLaysThem) {
    Layout layout;
    auto pointsTo = [](const TGLBaseSceneObject& hand) { return hand.WorldMatrix().TransformVector({0, 0, 1}); };
    for (TGLFreeForm* hand : {layout.s.Strelka1, layout.s.Strelka2, layout.s.StrelkaWeek, layout.s.Strelkamonth}) {
        SCOPED_TRACE(hand->Name);
        EXPECT_GT(pointsTo(*hand).y, 0.f) << "12 o'clock";
    }
    for (TGLFreeForm* hand : {layout.s.Strelkass, layout.s.StrelkaDay}) {
        SCOPED_TRACE(hand->Name);
        EXPECT_LT(pointsTo(*hand).y, 0.f) << "6 o'clock";
    }
    EXPECT_LT(layout.s.Strelka2->Up.z, 0.f) << "the hour hand shows the mesh's other side";
    EXPECT_GT(layout.s.Strelka1->Up.z, 0.f);
}

TEST(StaticLayout, OwnPropertiesCameraLightAndMaterials) {
    Layout layout;
    const StaticScene& s = layout.s;
    for (TGLCylinder* disc : {s.luna, s.luna2}) {
        SCOPED_TRACE(disc->Name);
        EXPECT_EQ(disc->TopRadius(), 0.55f);
        EXPECT_EQ(disc->BottomRadius(), 0.55f);
        EXPECT_EQ(disc->Height(), 0.1f);
        EXPECT_EQ(disc->Slices(), 16);
    }
    for (TGLSpaceText* text : {s.Year, s.DDay}) {
        SCOPED_TRACE(text->Name);
        EXPECT_EQ(text->TextHeight(), 1.f);
        EXPECT_EQ(text->Extrusion(), 0.5f);
        EXPECT_EQ(text->FontName(), "Jokerman");
        EXPECT_EQ(text->FontStyleOf(), FontStyle::fsBold);
        EXPECT_EQ(text->AdjustHorz(), HorzAdjust::haLeft);
        EXPECT_EQ(text->AdjustVert(), VertAdjust::vaBaseLine);
    }
    EXPECT_EQ(s.Year->Text(), "0000");
    EXPECT_EQ(s.DDay->Text(), "00");
    EXPECT_EQ(s.MyFon->Width, 800.f);
    EXPECT_EQ(s.MyFon->Height, 600.f);
    EXPECT_EQ(s.Camera->TargetObject, s.Space);
    EXPECT_EQ(s.Camera->FocalLength(), 300.f);
    EXPECT_EQ(s.Camera->DepthOfView, 5000.f);
    EXPECT_EQ(s.GLLightSource1->LinearAttenuation, 0.005f);
    EXPECT_EQ(s.GLLightSource1->SpotCutOff, 180.f);

    struct MaterialRow { const char* name; float brightness; MappingMode mapping; };
    for (const MaterialRow& m : {MaterialRow{"MainColor", 3.f, MappingMode::tmmSphere},
                                 MaterialRow{"LStrelki", 4.f, MappingMode::tmmSphere},
                                 MaterialRow{"MyFonColor", 1.f, MappingMode::tmmUser}}) {
        SCOPED_TRACE(m.name);
        const TGLLibMaterial* material = layout.library.Find(m.name);
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->ImageBrightness, m.brightness);
        EXPECT_EQ(material->Mapping, m.mapping);
        EXPECT_EQ(material->Mode, TextureMode::tmDecal);
    }
}

}  // namespace
}  // namespace orvalde
