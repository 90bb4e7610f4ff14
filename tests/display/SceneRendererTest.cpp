// The renderer drawn into images: where objects land, what covers what, how materials colour them.
#include "render/SceneRenderer.h"
#include "scene/PrimitiveMeshes.h"
#include "tests/support/CurrentGlContext.h"
#include "tests/support/PictureChecks.h"
#include "tests/support/RenderTestScene.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvalde {
namespace {

// ---------------------------------------------------------------------------------------------
// Where objects land

TEST(SceneRenderer, BoxLandsWhereTheProjectionPutsItsCorners) {
    // Projects the eight corners of each box, takes the rectangle around them and compares it with
    // the rectangle of pixels that were lit.
    struct PlaceCase {
        const char* name;
        Vec3f boxAt;
        Vec3f size;
        Vec3f cameraAt;
    };
    const PlaceCase cases[] = {
        {"centred, seen head on", {0, 0, 0}, {10, 10, 10}, {0, 0, 200}},
        {"up and right of the centre", {25, 15, 0}, {8, 6, 4}, {0, 0, 200}},
        {"down and left, behind the face", {-20, -12, -30}, {6, 10, 6}, {0, 0, 200}},
        {"seen from an orbited camera", {5, 0, 0}, {10, 10, 10}, {90, 60, 150}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestScene s;
        s.camera->Position = c.cameraAt;
        auto& box = s.Add<TGLCube>();
        box.Position = c.boxAt;
        box.SetCubeWidth(c.size.x);
        box.SetCubeHeight(c.size.y);
        box.SetCubeDepth(c.size.z);

        // The limits start far outside any picture and inverted, so the first corner sets all
        // four.
        double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit of the corner number picks the side on one axis. Corner 5 is binary 101, so
            // a box of 10 at the origin gives (5, -5, 5).
            const Vec3f p = c.boxAt + Vec3f{(corner & 1 ? 0.5f : -0.5f) * c.size.x,
                                            (corner & 2 ? 0.5f : -0.5f) * c.size.y,
                                            (corner & 4 ? 0.5f : -0.5f) * c.size.z};
            const QPointF px = s.PixelOf(p);
            left = std::min(left, px.x());
            right = std::max(right, px.x());
            top = std::min(top, px.y());
            bottom = std::max(bottom, px.y());
        }
        const QRect lit = LitArea(Draw(s));
        EXPECT_FALSE(lit.isNull());
        // An ASSERT would end the test and leave the remaining rows unchecked; this gives up the
        // one row whose rectangle is meaningless.
        if (lit.isNull()) continue;
        // Pixel x covers [x, x + 1); edge pixels are partly covered.
        EXPECT_NEAR(lit.left(), left, 1.5);
        // QRect::right() is the last column inside the rectangle, so one is added to get the edge.
        // An area from column 20 that is 100 wide has right() 119 and its edge at 120.
        EXPECT_NEAR(lit.right() + 1, right, 1.5);
        EXPECT_NEAR(lit.top(), top, 1.5);
        EXPECT_NEAR(lit.bottom() + 1, bottom, 1.5);
    }
}

TEST(SceneRenderer, HiddenObjectsAndTheirDescendantsAreNotDrawn) {
    struct HideCase {
        const char* name;
        bool parentVisible;
        bool boxVisible;
        bool drawn;
    };
    const HideCase cases[] = {
        {"both visible", true, true, true},
        {"box hidden", true, false, false},
        {"parent hidden", false, true, false},
    };
    OffscreenRenderer renderer;
    for (const HideCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestScene s;
        auto& parent = s.Add<TGLDummyCube>();
        parent.Visible = c.parentVisible;
        auto& box = parent.NewChild<TGLCube>();
        box.SetCubeWidth(20.f);
        box.SetCubeHeight(20.f);
        box.Visible = c.boxVisible;
        // The renderer outlives each row's scene, and a new row's objects may be created at the
        // addresses of the last row's. It must not take them for the objects it has already seen.
        renderer.Renderer()->ForgetObjects();
        const QImage image = Draw(s, renderer);
        EXPECT_EQ(!LitArea(image).isNull(), c.drawn);
        // The dummy parent draws nothing itself, so a visible box makes one call. A hidden one
        // must cost no call at all, not merely leave no pixels.
        EXPECT_EQ(renderer.LastFrame().drawCalls, c.drawn ? 1u : 0u);
    }
}

TEST(SceneRenderer, BackFacesAreCulled) {
    struct CullCase {
        const char* name;
        Vec3f boxAt;
        bool drawn;
    };
    // In the second row the box is 40 deep around z 200, reaching from 180 to 220 with the camera
    // inside. All its faces point away from the camera, so nothing may be lit.
    const CullCase cases[] = {
        {"box seen from outside", {0, 0, 0}, true},
        {"camera inside the box sees only back faces", {0, 0, 200}, false},
    };
    for (const CullCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestScene s;
        auto& box = s.Add<TGLCube>();
        box.Position = c.boxAt;
        box.SetCubeWidth(40.f);
        box.SetCubeHeight(40.f);
        box.SetCubeDepth(40.f);
        EXPECT_EQ(!LitArea(Draw(s)).isNull(), c.drawn);
    }
}

// ---------------------------------------------------------------------------------------------
// The background sprite

TEST(SceneRenderer, BackgroundSpriteFillsTheViewerTheRightWayUp) {
    // The quadrants run left to right, then top to bottom: picture pixel (50, 10) takes index 0 +
    // 1, the green one. A picture drawn upside down would swap 0 with 2 and 1 with 3.
    const Rgb quadrants[4] = {{220, 30, 30}, {30, 220, 30}, {30, 30, 220}, {230, 230, 40}};
    TestScene s;
    s.AddBackground(MakeJpeg(80, 60, [&](int x, int y) { return quadrants[(y < 30 ? 0 : 2) + (x < 40 ? 0 : 1)]; }));
    const QImage image = Draw(s);
    EXPECT_COLOR_NEAR(PixelAt(image, 40, 30), quadrants[0], 6);
    EXPECT_COLOR_NEAR(PixelAt(image, 280, 30), quadrants[1], 6);
    EXPECT_COLOR_NEAR(PixelAt(image, 40, 210), quadrants[2], 6);
    EXPECT_COLOR_NEAR(PixelAt(image, 280, 210), quadrants[3], 6);
    for (const QPoint corner : {QPoint(0, 0), QPoint(kWidth - 1, 0), QPoint(0, kHeight - 1),
                                QPoint(kWidth - 1, kHeight - 1)}) {
        // The mask drops the alpha byte, so an opaque black pixel counts as black. A sprite that
        // stopped short of an edge would leave black in a corner.
        EXPECT_NE(image.pixel(corner) & 0xffffff, 0u) << "corner " << corner.x() << "," << corner.y();
    }
}

TEST(SceneRenderer, SpriteCoversTheRectangleCentredOnItsPosition) {
    TestScene s;
    auto& sprite = s.AddBackground(SolidJpeg({200, 120, 40}));
    sprite.Width = 100.f;
    sprite.Height = 40.f;
    // The centre at (70, 180) less half of 100 by 40 puts the top-left corner at (20, 160), which
    // is the rectangle expected below.
    sprite.Position = {70.f, 180.f, 0.f};  // from the top-left corner, y down
    EXPECT_EQ(LitArea(Draw(s)), QRect(20, 160, 100, 40));
}

TEST(SceneRenderer, KeptBackgroundLooksAsTheDrawnOneAndFollowsItsChanges) {
    // One sample: the background is kept and copied; four samples: it is drawn in every frame.
    const auto picture = MakeJpeg(64, 48, [](int x, int y) { return Rgb{x * 4, y * 5, 255 - x * 3}; });
    TestScene s;
    auto& sprite = s.AddBackground(picture);
    auto& box = s.Add<TGLCube>();  // about 80 pixels wide
    box.SetCubeWidth(20.f);
    box.SetCubeHeight(20.f);
    OffscreenRenderer kept(1);
    OffscreenRenderer drawn(4);
    // The second step repeats the first so that the kept copy is really used. The third changes
    // the sprite, and a copy that was not renewed would still show the old place and width.
    struct Step {
        const char* name;
        float width;
        float x;
    };
    const Step steps[] = {
        {"first frame", kWidth, kWidth / 2.f},
        {"second frame, from the kept copy", kWidth, kWidth / 2.f},
        {"narrower and moved right", 200.f, 200.f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        sprite.Width = step.width;
        sprite.Position.x = step.x;
        const QImage a = Draw(s, kept);
        const QImage b = Draw(s, drawn);
        EXPECT_EQ(a.size(), b.size());
        if (a.size() != b.size()) continue;
        // The box reaches about 40 pixels from the centre, so leaving out 48 each way gives its
        // edges 8 to spare. Everywhere else the two pictures must agree exactly.
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The box's edges differ by their anti-aliasing only.
                if (std::abs(x - kWidth / 2) < 48 && std::abs(y - kHeight / 2) < 48) continue;
                if (a.pixel(x, y) != b.pixel(x, y)) ++differing;
            }
        }
        EXPECT_EQ(differing, 0);
        // The background counts as one call and two triangles, and the box as one call and twelve.
        // The figures are the same in the frame that copies the kept background, so the counts do
        // not tell a copy from a drawing.
        EXPECT_EQ(kept.LastFrame().drawCalls, 2u);
        EXPECT_EQ(kept.LastFrame().triangles, 14u);
    }
}

TEST(SceneRenderer, AMovedObjectLeavesNothingBehindInTheNextFrame) {
    // A frame starts from the kept background when one is copied over all of it, and from black otherwise.
    const Rgb picture{40, 90, 200};
    struct StartCase {
        const char* name;
        bool background;
        bool backgroundShown;
        int samples;
        Rgb left;
    };
    const StartCase cases[] = {
        {"no background", false, false, 1, {0, 0, 0}},
        {"kept background copied", true, true, 1, picture},
        {"background drawn, multisampled", true, true, 4, picture},
        {"background hidden", true, false, 1, {0, 0, 0}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestScene s;
        if (c.background) s.AddBackground(SolidJpeg(picture)).Visible = c.backgroundShown;
        auto& box = s.Add<TGLCube>();
        box.SetCubeWidth(20.f);
        box.SetCubeHeight(20.f);
        box.Position = {-30.f, 0.f, 0.f};
        OffscreenRenderer renderer(c.samples);
        EXPECT_TRUE(renderer.IsValid()) << renderer.Error();
        if (!renderer.IsValid()) continue;
        const QPointF left = s.PixelOf(box.Position);
        // Checks first that the box covers this pixel. If it never had, finding the background
        // there after the move would prove nothing.
        const bool boxCoversIt = !Near(PixelAt(Draw(s, renderer), int(left.x()), int(left.y())), c.left, 6);
        EXPECT_TRUE(boxCoversIt) << "the box does not cover the pixel it is to leave";
        if (!boxCoversIt) continue;
        // The box is 20 wide, so it moves from x -40..-20 to 20..40. The two places do not
        // overlap, and the old pixel must show what the frame started from.
        box.Position = {30.f, 0.f, 0.f};
        const QImage moved = Draw(s, renderer);
        EXPECT_COLOR_NEAR(PixelAt(moved, int(left.x()), int(left.y())), c.left, 6);
    }
}

TEST(SceneRenderer, TreeOrderDecidesWhetherTheSpriteIsBackgroundOrOverlay) {
    const Rgb picture{40, 200, 200};
    struct OrderCase {
        const char* name;
        bool spriteFirst;
        bool boxSeen;
    };
    const OrderCase cases[] = {
        {"sprite first: every object is seen in front of it", true, true},
        {"sprite last: it is drawn over what came before", false, false},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestScene s;
        // The order of the Add calls is the order in the tree, so this line and its counterpart
        // after the box are all that differs between the rows.
        if (c.spriteFirst) s.AddBackground(SolidJpeg(picture));
        // Far behind the clock's face: depth would hide it behind a sprite that wrote depth.
        auto& box = s.Add<TGLCube>();
        box.Position = {0.f, 0.f, -500.f};
        box.SetCubeWidth(60.f);
        box.SetCubeHeight(60.f);
        if (!c.spriteFirst) s.AddBackground(SolidJpeg(picture));
        const QImage image = Draw(s);
        EXPECT_COLOR_NEAR(PixelAt(image, 5, 5), picture, 6);
        // The pixel at (5, 5) shows that the sprite was drawn in both rows; the centre then tells
        // whether the box lies over it.
        EXPECT_EQ(!Near(PixelAt(image, kWidth / 2, kHeight / 2), picture, 6), c.boxSeen);
    }
}

// ---------------------------------------------------------------------------------------------
// Light and materials

TEST(SceneRenderer, UntexturedSurfacesAreLitByAmbientAndThePointLight) {
    // A small face at the origin facing +Z: every vertex sees the light alike, so the face is flat.
    struct LightCase {
        const char* name;
        bool lightOn;
        Vec3f lightAt;
        int grey;  // 255 * 0.8 * (0.2 + facing / (1 + 0.005 d)), d ~ distance to the face
    };
    // At distance 20 the light gives 1 / 1.1 = 0.909, and 204 * 1.109 is 226. At 2000 it gives 1 /
    // 11 = 0.091, and 204 * 0.291 is 59. Behind the face or dark, the ambient 0.2 alone leaves 204
    // * 0.2 = 41.
    const LightCase cases[] = {
        {"light 20 in front", true, {0, 0, 20}, 226},
        {"light 2000 in front", true, {0, 0, 2000}, 59},
        {"light behind the face", true, {0, 0, -20}, 41},
        {"dark light: ambient alone", false, {0, 0, 20}, 41},
    };
    for (const LightCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestScene s;
        s.light->Position = c.lightAt;
        if (!c.lightOn) s.light->Diffuse = {0.f, 0.f, 0.f};
        auto& face = s.Add<TGLCube>();
        face.SetCubeWidth(2.f);
        face.SetCubeHeight(2.f);
        // So thin a box has its front face almost at the origin, which lets the distances in the
        // table be used as they are.
        face.SetCubeDepth(0.01f);
        const QImage image = Draw(s);
        // The parentheses around the colour keep the commas inside its braces from splitting the
        // macro's arguments.
        EXPECT_COLOR_NEAR(PixelAt(image, kWidth / 2, kHeight / 2), (Rgb{c.grey, c.grey, c.grey}), 3);
    }
}

TEST(SceneRenderer, DecalMaterialShowsThePictureUnshadedOrFallsBackToGrey) {
    struct MaterialCase {
        const char* name;
        std::vector<uint8_t> jpeg;
        float brightness;
        bool disabled;
        Rgb seen;  // at the centre of a box lit from the front
    };
    const Rgb lit{226, 226, 226};
    // Brightness multiplies each channel and stops at 255: 100, 70, 10 times three is 300, 210,
    // 30, seen as 255, 210, 30. The rows without a usable picture ask for threefold brightness and
    // still expect the plain lit grey, so brightness acts on the picture alone.
    const MaterialCase cases[] = {
        {"picture as it is", SolidJpeg({60, 40, 20}), 1.f, false, {60, 40, 20}},
        {"brightened threefold", SolidJpeg({60, 40, 20}), 3.f, false, {180, 120, 60}},
        {"brightened fourfold", SolidJpeg({60, 40, 20}), 4.f, false, {240, 160, 80}},
        {"capped at white", SolidJpeg({100, 70, 10}), 3.f, false, {255, 210, 30}},
        {"texture disabled", SolidJpeg({60, 40, 20}), 1.f, true, lit},
        {"no picture yet", {}, 3.f, false, lit},
        {"unreadable picture", {1, 2, 3, 4, 5}, 3.f, false, lit},
    };
    for (const MaterialCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The pictures have a single colour, so it does not matter which part of them a mapping
        // reads, and both mappings must give the same result.
        for (const MappingMode mapping : {MappingMode::tmmUser, MappingMode::tmmSphere}) {
            TestScene s;
            s.AddMaterial("Metal", c.jpeg, c.brightness, mapping).Disabled = c.disabled;
            auto& face = s.Add<TGLCube>();
            face.SetCubeWidth(2.f);
            face.SetCubeHeight(2.f);
            face.SetCubeDepth(0.01f);
            s.Use(face, "Metal");
            EXPECT_COLOR_NEAR(PixelAt(Draw(s), kWidth / 2, kHeight / 2), c.seen, 4);
        }
    }
}

// Seven upright stripes (or bands from the top) of distinct colours.
const Rgb kStripes[7] = {{230, 30, 30}, {30, 200, 30}, {30, 30, 230}, {230, 230, 30},
                         {230, 30, 230}, {30, 230, 230}, {240, 240, 240}};

// JPEG coding and texture filtering shift the colours a little, so a pixel is matched to the
// closest stripe by squared distance instead of being compared exactly. The starting distance is
// above the largest possible one, 3 * 255 * 255.
int NearestStripe(Rgb c) {
    int best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < 7; ++i) {
        const Rgb s = kStripes[i];
        const int d = (c.r - s.r) * (c.r - s.r) + (c.g - s.g) * (c.g - s.g) + (c.b - s.b) * (c.b - s.b);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

TEST(SceneRenderer, SphereMapReflectsThePictureByTheEyeSpaceNormal) {
    // At the face's centre the eye looks along -Z, so s = nx' / 2 + 1/2 and t = ny' / 2 + 1/2 where n' is the
    // normal as the face turns; a turn of a degrees gives s = sin(a) / 2 + 1/2. t = 1 is the picture's top.
    struct SphereCase {
        const char* name;
        bool upright;  // stripes across the width, else bands down the height
        float turn;
        float pitch;
        float parentScaleX;
        int stripe;  // counted from the left, or from the top for bands
    };
    // The stripe is s times 7, rounded down: 0.671 * 7 = 4.7 gives 4, and 0.933 * 7 = 6.5 gives 6.
    // Bands count from the top, so t 0.671 is 0.329 down the picture, 2.3, band 2. In the last row
    // 0.621 gives stripe 4, while a normal multiplied by the plain matrix would lean atan(4), s
    // 0.985, and give stripe 6.
    const SphereCase cases[] = {
        {"facing the eye: the middle", true, 0, 0, 1, 3},
        {"turned 20 right: s 0.671", true, 20, 0, 1, 4},
        {"turned 20 left: s 0.329", true, -20, 0, 1, 2},
        {"turned 60: s 0.933", true, 60, 0, 1, 6},
        {"pitched 20 up: t 0.671, upper part", false, 0, 20, 1, 2},
        {"pitched 20 down: t 0.329, lower part", false, 0, -20, 1, 4},
        // Under a parent stretched 4x along X the normal of a face turned 45 leans atan(1/4): s 0.621.
        {"non-uniform scale uses the inverse-transpose", true, 45, 0, 4, 4},
    };
    const auto upright = MakeJpeg(140, 70, [](int x, int) { return kStripes[x / 20]; });
    const auto bands = MakeJpeg(70, 140, [](int, int y) { return kStripes[y / 20]; });
    for (const SphereCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestScene s;
        s.AddMaterial("Metal", c.upright ? upright : bands, 1.f, MappingMode::tmmSphere);
        auto& parent = s.Add<TGLDummyCube>();
        // The stretch sits on the parent and the turn on the child, so the stretch acts on a face
        // that is already turned. On the face itself it would merely widen it and leave its normal
        // alone.
        parent.Scale = {c.parentScaleX, 1.f, 1.f};
        auto& face = parent.NewChild<TGLCube>();
        face.SetCubeWidth(2.f);
        face.SetCubeHeight(2.f);
        face.SetCubeDepth(0.01f);
        face.SetTurnAngle(c.turn);
        face.SetPitchAngle(c.pitch);
        s.Use(face, "Metal");
        EXPECT_EQ(NearestStripe(PixelAt(Draw(s), kWidth / 2, kHeight / 2)), c.stripe);
    }
}

// ---------------------------------------------------------------------------------------------
// GPU resources and the frame's cost

// A shape that counts how often the renderer asks for it.
class CountingShape : public TGLBaseSceneObject {
public:
    const char* KindName() const override { return "CountingShape"; }
    // Null stands for a shape with nothing to draw. The call is counted in that case too, so a
    // test can see whether the renderer keeps asking an empty shape.
    const Mesh* Geometry() override {
        ++fetches;
        return empty ? nullptr : &mesh;
    }
    // Announces a change while the mesh stays as it is, so a later fetch can come only from the
    // announcement and not from a comparison of contents.
    void Change() { GeometryChanged(); }
    Mesh mesh = [] {
        Mesh m;
        // The corners run counter-clockwise as seen from +Z, the side the normals point to, so the
        // triangle is a front face for a camera there.
        m.vertices = {{{-5, -5, 0}, {0, 0, 1}, 0, 0}, {{5, -5, 0}, {0, 0, 1}, 1, 0}, {{0, 5, 0}, {0, 0, 1}, 0, 1}};
        m.indices = {0, 1, 2};
        return m;
    }();
    bool empty = false;
    int fetches = 0;
};

TEST(SceneRenderer, FetchesGeometryOnlyWhenItsRevisionChanges) {
    OffscreenRenderer renderer;
    TestScene s;
    auto& shape = s.Add<CountingShape>();
    auto& nothing = s.Add<CountingShape>();
    nothing.empty = true;

    // The first frame has to fetch and the second must not. The empty shape counts as well: its
    // null answer has to be remembered, or it would be asked in every frame.
    Draw(s, renderer);
    Draw(s, renderer);
    EXPECT_EQ(shape.fetches, 1);
    EXPECT_EQ(nothing.fetches, 1);
    EXPECT_EQ(renderer.LastFrame().drawCalls, 1u) << "a shape without geometry draws nothing";
    EXPECT_EQ(renderer.LastFrame().triangles, 1u);

    // Only one of the two shapes changes, so the other's count shows that a change does not make
    // the renderer fetch everything again.
    shape.Change();
    Draw(s, renderer);
    Draw(s, renderer);
    EXPECT_EQ(shape.fetches, 2);
    EXPECT_EQ(nothing.fetches, 1);
}

TEST(SceneRenderer, SharesBuffersByShapeAndTexturesByPictureAndBrightness) {
    OffscreenRenderer renderer;
    TestScene s;
    const EmbeddedPicture* picture = s.AddPicture(SolidJpeg({50, 40, 30}));
    s.AddMaterial("MainColor", picture, 3.f, MappingMode::tmmSphere);
    s.AddMaterial("LStrelki", picture, 4.f, MappingMode::tmmSphere);
    s.AddMaterial("Again", picture, 3.f, MappingMode::tmmSphere);
    // "Again" is a material of its own but has the picture and brightness of "MainColor", so four
    // boxes with three materials need two textures.
    const char* materials[] = {"MainColor", "LStrelki", "Again", "MainColor"};
    std::vector<TGLCube*> boxes;
    for (int i = 0; i < 4; ++i) {
        auto& box = s.Add<TGLCube>();
        // The boxes stand 12 apart at x -18, -6, 6 and 18 and are at most 5 wide, so none covers
        // another.
        box.Position = {float(i * 12 - 18), 0.f, 0.f};
        box.SetCubeWidth(i == 3 ? 5.f : 4.f);
        s.Use(box, materials[i]);
        boxes.push_back(&box);
    }

    Draw(s, renderer);
    auto* r = renderer.Renderer();
    // The upload counts run over the renderer's whole life and are not reset by a frame. The later
    // checks rely on this: an unchanged number means that the frames in between uploaded nothing.
    EXPECT_EQ(r->MeshUploads(), 2u) << "three equal boxes share one buffer, the wider one has its own";
    EXPECT_EQ(r->TextureUploads(), 2u) << "one texture per picture and brightness";
    EXPECT_EQ(renderer.LastFrame().drawCalls, 4u);
    EXPECT_EQ(renderer.LastFrame().triangles, 48u);

    Draw(s, renderer);
    EXPECT_EQ(r->MeshUploads(), 2u);
    EXPECT_EQ(r->TextureUploads(), 2u);

    boxes[3]->SetCubeWidth(4.f);  // now equal to the others: takes their buffer, uploads nothing
    Draw(s, renderer);
    EXPECT_EQ(r->MeshUploads(), 2u);
    // No other box is 7 wide, so this one leaves the shared buffer and needs a third upload, while
    // the other three go on using the old one.
    boxes[0]->SetCubeWidth(7.f);
    Draw(s, renderer);
    EXPECT_EQ(r->MeshUploads(), 3u);
}

// A box that counts how often its shape is built.
class CountingBox : public TGLCube {
public:
    // Mutable because BuildShape is const and still has to count.
    mutable int builds = 0;

private:
    Mesh BuildShape() const override {
        ++builds;
        return CubeMesh(CubeWidth(), CubeHeight(), CubeDepth());
    }
};

TEST(SceneRenderer, BuildsAShapeOncePerChangeAndKeepsNoCopyOfWhatTheGpuHolds) {
    OffscreenRenderer renderer;
    TestScene s;
    auto& first = s.Add<CountingBox>();
    auto& same = s.Add<CountingBox>();
    same.Position = {12.f, 0.f, 0.f};

    Draw(s, renderer);
    Draw(s, renderer);
    EXPECT_EQ(first.builds, 1);
    // Both boxes have the default size, so the second is recognised by its dimensions before any
    // mesh is built for it.
    EXPECT_EQ(same.builds, 0) << "an equal shape already on the GPU is not built again";
    EXPECT_EQ(renderer.LastFrame().triangles, 24u);

    // Released after the upload, the shape is built anew when it is asked for again.
    const Mesh* again = first.Geometry();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->TriangleCount(), 12u);
    EXPECT_EQ(first.builds, 2);

    same.SetCubeWidth(3.f);
    Draw(s, renderer);
    Draw(s, renderer);
    EXPECT_EQ(same.builds, 1) << "a new size is a new shape";
    EXPECT_EQ(first.builds, 2);
    // One buffer is for the default size, which the first box still uses, and one for the width of
    // 3.
    EXPECT_EQ(renderer.Renderer()->MeshesHeld(), 2u);
}

TEST(SceneRenderer, FreesASharedBufferWithItsLastUser) {
    OffscreenRenderer renderer;
    TestScene s;
    auto& first = s.Add<TGLCube>();
    auto& second = s.Add<TGLCube>();
    second.Position = {12.f, 0.f, 0.f};
    Draw(s, renderer);
    auto* r = renderer.Renderer();
    EXPECT_EQ(r->MeshesHeld(), 1u);

    // A shape changing through many values, and back and forth, like a date text, holds one buffer.
    for (int step = 0; step < 40; ++step) {
        first.SetCubeWidth(float(2 + step % 20));
        Draw(s, renderer);
    }
    EXPECT_EQ(r->MeshesHeld(), 2u) << "the changing box and the untouched one";
    // 1 is the width the untouched box still has, so the two are equal again and the buffer of the
    // last width loses its only user.
    first.SetCubeWidth(1.f);
    Draw(s, renderer);
    EXPECT_EQ(r->MeshesHeld(), 1u) << "back to the shared shape";

    // Both boxes leave the old shape before the next frame and meet at a new one, so in a single
    // frame one buffer has to be made and shared and the old one freed.
    second.SetCubeWidth(3.f);
    first.SetCubeWidth(3.f);
    Draw(s, renderer);
    EXPECT_EQ(r->MeshesHeld(), 1u) << "the old shape has no user left";
    EXPECT_EQ(renderer.LastFrame().drawCalls, 2u);
}

// ---------------------------------------------------------------------------------------------
// What the context offers

// A rippled sheet of more vertices than 16-bit indices reach: its normals lean with the ripples, so the
// sphere-mapped stripes show every triangle in its place.
class RippledSheet : public TGLBaseSceneObject {
public:
    // 270 * 270 is above the 65536 vertices that 16-bit indices can tell apart, so the row without
    // 32-bit indices cannot draw the sheet with its indices as they stand.
    static constexpr int kSide = 270;  // 72900 vertices
    const char* KindName() const override { return "RippledSheet"; }
    const Mesh* Geometry() override {
        // Built at the first call and kept by the object, so the pointer returned stays good as
        // long as the sheet lives.
        if (!mesh_.Empty()) return &mesh_;
        for (int row = 0; row < kSide; ++row) {
            for (int column = 0; column < kSide; ++column) {
                // Column 0 gives -20 and column 269 gives 20, so the sheet is 40 wide and centred
                // on its position.
                const float x = 40.f * column / (kSide - 1) - 20.f;
                const float y = 40.f * row / (kSide - 1) - 20.f;
                // The vertices all lie at z 0 and only the normals ripple. Their z part stays
                // positive, so they lean but never turn away from the viewer's side.
                const Vec3f normal = Normalized({0.6f * std::sin(x), 0.3f * std::cos(y * 0.7f), 1.f});
                mesh_.vertices.push_back({{x, y, 0.f}, normal, 0.f, 0.f});
            }
        }
        // The last row and column have no neighbour beyond them, so there are 269 * 269 cells of
        // two triangles each. Both triangles run counter-clockwise from +Z, as back faces are
        // culled.
        for (int row = 0; row + 1 < kSide; ++row) {
            for (int column = 0; column + 1 < kSide; ++column) {
                const uint32_t corner = uint32_t(row * kSide + column);
                const uint32_t right = corner + 1;
                const uint32_t above = corner + kSide;
                mesh_.indices.insert(mesh_.indices.end(), {corner, right, above + 1, corner, above + 1, above});
            }
        }
        return &mesh_;
    }

private:
    Mesh mesh_;
};

TEST(SceneRenderer, DrawsTheSamePictureWithLessOfTheContext) {
    struct OfferCase {
        const char* name;
        void (*withhold)(GlCapabilities&);
        double resampled;  // the share of pixels that may differ where the pictures are resampled: at stripe edges
    };
    const OfferCase cases[] = {
        {"no vertex arrays: attributes set up at every draw", [](GlCapabilities& c) { c.vertexArrays = false; }, 0},
        {"no blits: the background drawn in every frame", [](GlCapabilities& c) { c.framebufferBlit = false; }, 0},
        {"no 32-bit indices: 16-bit ones, and corners of their own past 65536 vertices",
         [](GlCapabilities& c) { c.uintIndices = false; }, 0},
        {"unsized texture formats", [](GlCapabilities& c) { c.sizedTextureFormats = false; }, 0},
        {"mip-maps of power-of-two pictures only", [](GlCapabilities& c) { c.mipmapsOfAnySize = false; }, 0.1},
        {"ES 2.0 without extensions",
         [](GlCapabilities& c) { c = CapabilitiesOf(kOpenGlEs20, [](const char*) { return false; }); }, 0.1},
    };
    // A compatibility context, which draws without vertex arrays as OpenGL 2.1 and ES 2.0 do.
    CurrentGlContext context(kOpenGl21, kWidth, kHeight);
    ASSERT_TRUE(context.Ok());
    // Every extension asked about is answered with yes, and vertex arrays are switched on by hand
    // below. The reference picture is therefore drawn with all that the rows later take away.
    GlCapabilities everything = CapabilitiesOf(kOpenGl21, [](const char*) { return true; });
    everything.vertexArrays = true;
    // Neither this picture nor the stripes have sides that are powers of two, so the rows without
    // mip-maps of any size really have to resample them.
    const auto picture = MakeJpeg(70, 50, [](int x, int y) { return Rgb{x * 3, 120 + y, 250 - x * 2}; });
    const auto stripes = MakeJpeg(140, 70, [](int x, int) { return kStripes[x / 20]; });
    // Every call makes its own scene and renderer, so nothing uploaded under one set of
    // capabilities is drawn under another. The context alone is shared, and its picture is read
    // while the renderer still exists.
    const auto draw = [&](const GlCapabilities& offered) {
        TestScene s;
        s.AddBackground(picture);
        s.AddMaterial("Stripes", stripes, 1.f, MappingMode::tmmSphere);
        auto& sheet = s.Add<RippledSheet>();
        sheet.Position = {-12.f, 0.f, 0.f};
        s.Use(sheet, "Stripes");
        auto& box = s.Add<TGLCube>();
        box.Position = {25.f, 0.f, 0.f};
        box.SetCubeWidth(12.f);
        box.SetCubeHeight(12.f);
        box.SetTurnAngle(30.f);
        s.Use(box, "Stripes");
        SceneRenderer renderer(offered);
        // The second frame starts from the kept background where there is one.
        renderer.Render(s.scene, *s.camera, kWidth, kHeight);
        renderer.Render(s.scene, *s.camera, kWidth, kHeight);
        return context.Picture();
    };
    const QImage reference = draw(everything);
    // The comparison below reads both pictures at the same coordinates over the full size, so a
    // reference of another size must stop the test here.
    ASSERT_EQ(reference.size(), QSize(kWidth, kHeight));
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a fresh copy of the full set, so what one row withholds does not
        // carry over. The last row replaces the whole set instead of clearing one member.
        GlCapabilities offered = everything;
        c.withhold(offered);
        const QImage image = draw(offered);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Rows without resampling allow no difference in any channel and, by the limit
                // below, in no pixel. The others count a pixel as differing only beyond 24, and up
                // to a tenth of the pixels may do so.
                if (!Near(PixelAt(image, x, y), PixelAt(reference, x, y), c.resampled > 0 ? 24 : 0)) ++differing;
            }
        }
        EXPECT_LE(differing, int(c.resampled * kWidth * kHeight));
    }
}

}  // namespace
}  // namespace orvalde
