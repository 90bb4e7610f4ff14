#include "scene/StaticLayout.h"

#include "scene/LayoutNames.h"

namespace orvalde {

namespace {

struct StoredFrame {
    Vec3f direction{0, 0, 1};
    Vec3f up{0, 1, 0};
    Vec3f scale{1, 1, 1};
};

// The hands lay their local +Z along the dial plane and their thickness (local Y) along the dial axis.
constexpr Vec3f kSmallHandScale{0.15f, 0.25f, 0.15f};
constexpr Vec3f kMainHandScale{0.75f, 0.75f, 0.75f};

void Store(TGLBaseSceneObject& object, const StoredFrame& frame) {
    object.Direction = frame.direction;
    object.Up = frame.up;
    object.Scale = frame.scale;
}

template <class Kind>
Kind& Named(TGLBaseSceneObject& parent, const char* name) {
    Kind& child = parent.NewChild<Kind>();
    child.Name = name;
    return child;
}

TGLFreeForm& Hand(TGLBaseSceneObject& parent, const char* name, const TGLMaterialLibrary& library) {
    TGLFreeForm& hand = Named<TGLFreeForm>(parent, name);
    hand.UseMaterial(kMainColor, library);
    return hand;
}

TGLCylinder& MoonDisc(TGLBaseSceneObject& parent, const char* name, float y, const TGLMaterialLibrary& library) {
    TGLCylinder& disc = Named<TGLCylinder>(parent, name);
    disc.Position = {0.f, y, -0.4f};
    Store(disc, {{0, 1, 0}, {0, 0, -1}, {1.2f, 1.2f, 1.2f}});
    disc.SetPitchAngle(90);
    disc.SetTopRadius(0.55f);
    disc.SetBottomRadius(0.55f);
    disc.SetHeight(0.1f);
    disc.SetSlices(16);
    disc.UseMaterial(kHandColor, library);
    return disc;
}

TGLSpaceText& DateText(TGLBaseSceneObject& parent, const char* name, const char* text, Vec3f position,
                       const TGLMaterialLibrary& library) {
    TGLSpaceText& label = Named<TGLSpaceText>(parent, name);
    label.Position = position;
    label.SetText(text);
    label.SetTextHeight(1.f);
    label.SetExtrusion(0.5f);
    label.SetFontName(kClockFont);
    label.SetFontStyle(FontStyle::fsBold);
    label.SetAdjust(HorzAdjust::haLeft, VertAdjust::vaBaseLine);
    label.UseMaterial(kHandColor, library);
    return label;
}

void BuildMaterials(TGLMaterialLibrary& library, const LayoutPictures& pictures) {
    auto add = [&](const char* name, const EmbeddedPicture* picture, float brightness, MappingMode mapping) {
        TGLLibMaterial& m = library.AddMaterial(name);
        m.Picture = picture;
        m.ImageBrightness = brightness;
        m.Mapping = mapping;
        m.Mode = TextureMode::tmDecal;
        m.Compression = TextureCompression::tcHighSpeed;
        m.Disabled = false;
    };
    add(kMainColor, pictures.bronze, 3.0f, MappingMode::tmmSphere);
    add(kHandColor, pictures.bronze, 4.0f, MappingMode::tmmSphere);
    add(kBackgroundColor, pictures.background, 1.0f, MappingMode::tmmUser);
}

}  // namespace

StaticScene BuildStaticLayout(TGLScene& scene, TGLMaterialLibrary& library, const LayoutPictures& pictures) {
    BuildMaterials(library, pictures);
    scene.BeginLayoutLoading();
    StaticScene s;
    scene.Ambient = kSceneAmbient;
    TGLBaseSceneObject& root = scene.Objects();

    s.MyFon = &Named<TGLHUDSprite>(root, "MyFon");
    s.MyFon->Position = {400.f, 300.f, 0.f};
    s.MyFon->Width = 800.f;
    s.MyFon->Height = 600.f;
    s.MyFon->UseMaterial(kBackgroundColor, library);

    s.Space = &Named<TGLDummyCube>(root, "Space");
    s.Table = &Named<TGLDummyCube>(*s.Space, "Table");

    s.ssTable = &Named<TGLDummyCube>(*s.Space, "ssTable");
    s.ssTable->Position = {-8.f, -8.f, -2.f};
    s.ss = &Named<TGLDummyCube>(*s.ssTable, "ss");
    s.Strelkass = &Hand(*s.ss, "Strelkass", library);
    Store(*s.Strelkass, {{0, -1, 0}, {0, 0, 1}, kSmallHandScale});
    s.Strelkass->SetPitchAngle(-90);

    s.ssDay = &Named<TGLDummyCube>(*s.Space, "ssDay");
    s.ssDay->Position = {-8.f, 8.f, -2.f};
    s.Moon = &Named<TGLFreeForm>(*s.ssDay, "Moon");
    s.Moon->Position = {0.f, 0.f, -0.5f};
    Store(*s.Moon, {{0, 1, 0}, {0, 0, -1}, {1.2f, 1.2f, 1.2f}});
    s.Moon->SetPitchAngle(90);
    s.Moon->SetTurnAngle(90);
    s.Moon->SetRollAngle(90);
    s.Moon->UseMaterial(kMainColor, library);
    s.StrelkaDay = &Hand(*s.ssDay, "StrelkaDay", library);
    s.StrelkaDay->Position = {0.f, -0.3f, -0.25f};
    Store(*s.StrelkaDay, {{0, -1, 0}, {0, 0, 1}, kSmallHandScale});
    s.StrelkaDay->SetPitchAngle(-90);
    s.Day = &Named<TGLDummyCube>(*s.ssDay, "Day");
    s.luna = &MoonDisc(*s.Day, "luna", 1.f, library);
    s.luna2 = &MoonDisc(*s.Day, "luna2", -1.f, library);

    s.ssWeek = &Named<TGLDummyCube>(*s.Space, "ssWeek");
    s.ssWeek->Position = {8.f, 8.f, -2.f};
    s.StrelkaWeek = &Hand(*s.ssWeek, "StrelkaWeek", library);
    Store(*s.StrelkaWeek, {{0, 1, 0}, {0, 0, 1}, kSmallHandScale});
    s.StrelkaWeek->SetPitchAngle(-90);
    s.StrelkaWeek->SetTurnAngle(180);

    s.ssMonth = &Named<TGLDummyCube>(*s.Space, "ssMonth");
    s.ssMonth->Position = {8.f, -8.f, -2.f};
    s.Year = &DateText(*s.ssMonth, "Year", "0000", {-1.5f, -2.f, -0.2f}, library);
    s.Strelkamonth = &Hand(*s.ssMonth, "Strelkamonth", library);
    Store(*s.Strelkamonth, {{0, 1, 0}, {0, 0, 1}, kSmallHandScale});
    s.Strelkamonth->SetPitchAngle(-90);
    s.Strelkamonth->SetTurnAngle(180);
    s.DDay = &DateText(*s.ssMonth, "DDay", "00", {-1.f, 1.f, -0.2f}, library);

    s.mm = &Named<TGLDummyCube>(*s.Space, "mm");
    s.Strelka1 = &Hand(*s.mm, "Strelka1", library);
    s.Strelka1->Position = {0.f, 0.f, 0.2f};
    Store(*s.Strelka1, {{0, 1, 0}, {0, 0, 1}, kMainHandScale});
    s.Strelka1->SetPitchAngle(90);
    s.Strelka1->SetRollAngle(180);

    s.hh = &Named<TGLDummyCube>(*s.Space, "hh");
    s.Strelka2 = &Hand(*s.hh, "Strelka2", library);
    Store(*s.Strelka2, {{0, 1, 0}, {0, 0, -1}, kMainHandScale});
    s.Strelka2->SetPitchAngle(90);

    s.TMP = &Named<TGLDummyCube>(root, "TMP");
    s.GLLightSource1 = &Named<TGLLightSource>(*s.TMP, "GLLightSource1");
    s.GLLightSource1->Position = {0.f, 0.f, 20.f};
    s.GLLightSource1->Style = LightStyle::lsSpot;
    s.GLLightSource1->SpotCutOff = 180.f;
    s.GLLightSource1->SpotDirection = {0.f, 0.f, 1.f};
    s.GLLightSource1->Diffuse = {1.f, 1.f, 1.f};
    s.GLLightSource1->ConstAttenuation = 1.f;
    s.GLLightSource1->LinearAttenuation = 0.005f;
    s.GLLightSource1->QuadraticAttenuation = 0.f;

    s.Camera = &Named<TGLCamera>(root, "Camera");
    s.Camera->Position = {0.f, 0.f, 200.f};
    s.Camera->SetFocalLength(300.f);
    s.Camera->DepthOfView = 5000.f;

    scene.EndLayoutLoading();
    // References between components resolve once the whole layout has been read.
    s.Camera->TargetObject = s.Space;
    return s;
}

}  // namespace orvalde
