// The renderer drawn into images: where objects land, what covers what, how materials colour them.
#include "render/JpegPicture.h"
#include "render/OffscreenRenderer.h"
#include "render/PreparedPictures.h"
#include "render/SceneRenderer.h"
#include "render/ViewerWindow.h"
#include "scene/Camera.h"
#include "scene/HUDSprite.h"
#include "scene/LightSource.h"
#include "scene/Material.h"
#include "scene/PrimitiveMeshes.h"
#include "scene/Primitives.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <new>
#include <optional>
#include <tuple>
#include <vector>

// Counts allocations while a test asks for it, to show that a steady frame makes none.
namespace {
std::atomic<bool> gCountAllocations{false};
std::atomic<long> gAllocations{0};
}  // namespace

// Every form is replaced, all on malloc and free: a library that allocates with one form and frees
// with another (Mesa's LLVM does) must not meet a sanitizer's allocator on one side and ours on the other.
namespace {
void* CountedAllocation(std::size_t size, std::size_t alignment) noexcept {
    if (gCountAllocations.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
void* CountedOrThrow(std::size_t size, std::size_t alignment) {
    if (void* p = CountedAllocation(size, alignment)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedOrThrow(size, 0); }
void* operator new[](std::size_t size) { return CountedOrThrow(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return CountedOrThrow(size, std::size_t(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return CountedOrThrow(size, std::size_t(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocation(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocation(size, 0); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return CountedAllocation(size, std::size_t(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return CountedAllocation(size, std::size_t(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

using namespace orvalde;

namespace {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

constexpr Rgb kBlack{0, 0, 0};
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// A JPEG as the program stores its pictures: baseline, three components; full chroma keeps colours exact.
std::vector<uint8_t> MakeJpeg(int width, int height, const std::function<Rgb(int x, int y)>& colorAt) {
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = colorAt(x, y);
            uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            p[0] = uint8_t(c.r);
            p[1] = uint8_t(c.g);
            p[2] = uint8_t(c.b);
        }
    }
    tjhandle handle = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const int rc = tjCompress2(handle, rgb.data(), width, 0, height, TJPF_RGB, &out, &size, TJSAMP_444, 100, 0);
    std::vector<uint8_t> jpeg;
    if (rc == 0) jpeg.assign(out, out + size);
    tjFree(out);
    tjDestroy(handle);
    return jpeg;
}

std::vector<uint8_t> SolidJpeg(Rgb c) {
    return MakeJpeg(16, 16, [c](int, int) { return c; });
}

Rgb PixelAt(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return {qRed(p), qGreen(p), qBlue(p)};
}

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Show(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

#define EXPECT_COLOR_NEAR(actual, expected, tolerance) \
    EXPECT_PRED3(Near, actual, expected, tolerance) << "got " << Show(actual) << ", want " << Show(expected)

// A scene as the clock has it: a target at the origin, a light in front, a camera on +Z.
// Objects are appended to the root in the order a test adds them, so the tree order is the test's.
struct TestScene {
    TGLScene scene;
    TGLMaterialLibrary library;
    std::vector<std::vector<uint8_t>> pictures;  // kept alive for the materials
    std::vector<std::unique_ptr<EmbeddedPicture>> embedded;
    TGLDummyCube* target = nullptr;
    TGLLightSource* light = nullptr;
    TGLCamera* camera = nullptr;

    TestScene() {
        target = &scene.Objects().NewChild<TGLDummyCube>();
        auto& holder = scene.Objects().NewChild<TGLDummyCube>();
        light = &holder.NewChild<TGLLightSource>();
        light->Position = {0.f, 0.f, 20.f};
        light->LinearAttenuation = 0.005f;
        camera = &scene.Objects().NewChild<TGLCamera>();
        camera->Position = {0.f, 0.f, 200.f};
        camera->TargetObject = target;
        camera->SetFocalLength(kWidth / 3.f);
        camera->DepthOfView = 5000.f;
    }

    template <class Kind>
    Kind& Add() {
        return scene.Objects().NewChild<Kind>();
    }

    const EmbeddedPicture* AddPicture(std::vector<uint8_t> jpeg) {
        pictures.push_back(std::move(jpeg));
        embedded.push_back(std::make_unique<EmbeddedPicture>(EmbeddedPicture{"test", pictures.back()}));
        return embedded.back().get();
    }

    TGLLibMaterial& AddMaterial(const std::string& name, const EmbeddedPicture* picture, float brightness,
                                MappingMode mapping) {
        TGLLibMaterial& m = library.AddMaterial(name);
        m.Picture = picture;
        m.ImageBrightness = brightness;
        m.Mapping = mapping;
        return m;
    }

    TGLLibMaterial& AddMaterial(const std::string& name, std::vector<uint8_t> jpeg, float brightness,
                                MappingMode mapping) {
        return AddMaterial(name, AddPicture(std::move(jpeg)), brightness, mapping);
    }

    void Use(TGLBaseSceneObject& object, const std::string& material) {
        object.SetMaterialName(material);
        object.SetMaterialLibrary(&library);
    }

    TGLHUDSprite& AddBackground(std::vector<uint8_t> jpeg) {
        AddMaterial("Background", std::move(jpeg), 1.f, MappingMode::tmmUser);
        auto& sprite = Add<TGLHUDSprite>();
        sprite.Width = kWidth;
        sprite.Height = kHeight;
        sprite.Position = {kWidth / 2.f, kHeight / 2.f, 0.f};
        Use(sprite, "Background");
        return sprite;
    }

    // Where a world point appears in a kWidth x kHeight image, from the top-left corner.
    QPointF PixelOf(Vec3f world) const {
        const Mat4 clipFromWorld =
            PerspectiveMatrix(ProjectionFor(kWidth, kHeight, camera->FocalLength(), camera->DepthOfView)) *
            camera->ViewMatrix();
        double clip[4];
        for (int r = 0; r < 4; ++r) {
            clip[r] = double(clipFromWorld.at(r, 0)) * world.x + double(clipFromWorld.at(r, 1)) * world.y +
                      double(clipFromWorld.at(r, 2)) * world.z + double(clipFromWorld.at(r, 3));
        }
        return {(clip[0] / clip[3] + 1.0) / 2.0 * kWidth, (1.0 - clip[1] / clip[3]) / 2.0 * kHeight};
    }
};

QImage Draw(TestScene& s, OffscreenRenderer& renderer) {
    return renderer.Render(s.scene, *s.camera, kWidth, kHeight);
}

QImage Draw(TestScene& s) {
    OffscreenRenderer renderer;
    EXPECT_TRUE(renderer.IsValid()) << renderer.Error();
    return Draw(s, renderer);
}

// The bounding box of every pixel that is not black.
QRect LitArea(const QImage& image) {
    int left = image.width();
    int top = image.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xffffff) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// ---------------------------------------------------------------------------------------------
// Pictures

TEST(JpegPicture, DecodesTopRowFirstWithOpaqueAlpha) {
    const Rgb quadrants[4] = {{220, 20, 20}, {20, 220, 20}, {20, 20, 220}, {230, 230, 230}};
    const auto jpeg = MakeJpeg(32, 24, [&](int x, int y) { return quadrants[(y < 12 ? 0 : 2) + (x < 16 ? 0 : 1)]; });
    const DecodedPicture p = DecodeJpegPicture(jpeg);
    ASSERT_TRUE(p.Ok()) << p.error;
    EXPECT_EQ(p.width, 32);
    EXPECT_EQ(p.height, 24);
    ASSERT_EQ(p.rgba.size(), size_t(32 * 24 * 4));
    const auto at = [&](int x, int y) {
        const uint8_t* q = &p.rgba[size_t(y * 32 + x) * 4];
        return Rgb{q[0], q[1], q[2]};
    };
    EXPECT_COLOR_NEAR(at(4, 4), quadrants[0], 3);
    EXPECT_COLOR_NEAR(at(28, 4), quadrants[1], 3);
    EXPECT_COLOR_NEAR(at(4, 20), quadrants[2], 3);
    EXPECT_COLOR_NEAR(at(28, 20), quadrants[3], 3);
    for (size_t i = 3; i < p.rgba.size(); i += 4) ASSERT_EQ(p.rgba[i], 255) << "alpha at byte " << i;
}

TEST(JpegPicture, BrightensEveryColourByteOfTheDecodedPicture) {
    const auto jpeg = MakeJpeg(24, 8, [](int x, int y) { return Rgb{x * 10, 40 + y * 5, 90 - x}; });
    const DecodedPicture plain = DecodeJpegPicture(jpeg, 1.f);
    ASSERT_TRUE(plain.Ok()) << plain.error;
    for (const float brightness : {3.f, 4.f, 0.5f}) {
        SCOPED_TRACE(brightness);
        const DecodedPicture bright = DecodeJpegPicture(jpeg, brightness);
        ASSERT_TRUE(bright.Ok()) << bright.error;
        ASSERT_EQ(bright.rgba.size(), plain.rgba.size());
        for (size_t i = 0; i < plain.rgba.size(); ++i) {
            const uint8_t want = i % 4 == 3 ? 255 : BrightenByte(plain.rgba[i], brightness);
            ASSERT_EQ(bright.rgba[i], want) << "byte " << i;
        }
    }
}

TEST(JpegPicture, ReportsUnreadableDataInsteadOfFailing) {
    const auto good = SolidJpeg({10, 20, 30});
    struct BadCase {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const BadCase cases[] = {
        {"no bytes", {}},
        {"not a JPEG", {'P', 'N', 'G', 0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture p = DecodeJpegPicture(c.bytes, 3.f);
        EXPECT_FALSE(p.Ok());
        EXPECT_FALSE(p.error.empty());
        EXPECT_TRUE(p.rgba.empty());
    }
}

TEST(PreparedPictures, HandsEachAskedPictureOutOnceUprightForOpenGLWithItsWholeMipChain) {
    const Rgb top{220, 20, 20};
    const Rgb bottom{20, 20, 220};
    const auto jpeg = MakeJpeg(32, 24, [&](int, int y) { return y < 12 ? top : bottom; });
    const auto other = SolidJpeg({10, 200, 10});
    const EmbeddedPicture picture{"two bands", jpeg};
    const EmbeddedPicture otherPicture{"green", other};
    TGLMaterialLibrary library;
    for (const auto& [name, shown, brightness, disabled] :
         {std::tuple{"plain", &picture, 1.f, false}, std::tuple{"plain again", &picture, 1.f, false},
          std::tuple{"bright", &picture, 2.f, false}, std::tuple{"off", &otherPicture, 1.f, true}}) {
        TGLLibMaterial& m = library.AddMaterial(name);
        m.Picture = shown;
        m.ImageBrightness = brightness;
        m.Disabled = disabled;
    }
    PreparedPictures prepared;
    prepared.Prepare(library);

    const std::optional<TextureImage> plain = prepared.Take(jpeg, 1.f);
    ASSERT_TRUE(plain && plain->Ok());
    ASSERT_EQ(plain->levels.size(), 6u) << "32x24 halves down to 1x1";
    EXPECT_EQ(plain->levels.back().width, 1);
    EXPECT_EQ(plain->levels.back().height, 1);
    const MipLevel& full = plain->levels.front();
    const auto at = [&](int x, int row) {
        const uint8_t* q = &full.rgba[size_t(row * full.width + x) * 4];
        return Rgb{q[0], q[1], q[2]};
    };
    EXPECT_COLOR_NEAR(at(4, 2), bottom, 3) << "OpenGL's first row is the picture's bottom";
    EXPECT_COLOR_NEAR(at(4, 21), top, 3);

    EXPECT_FALSE(prepared.Take(jpeg, 1.f)) << "handed out once, for one upload";
    const std::optional<TextureImage> bright = prepared.Take(jpeg, 2.f);
    ASSERT_TRUE(bright && bright->Ok());
    EXPECT_GT(bright->levels.front().rgba[0], full.rgba[0]);
    EXPECT_FALSE(prepared.Take(jpeg, 3.f)) << "a brightness no material asks for";
    EXPECT_FALSE(prepared.Take(other, 1.f)) << "the picture of a disabled material";
}

TEST(PreparedPictures, AnUnreadablePictureComesWithItsReason) {
    const std::vector<uint8_t> notJpeg{'P', 'N', 'G', 0, 1, 2, 3, 4, 5, 6, 7, 8};
    const EmbeddedPicture picture{"broken", notJpeg};
    TGLMaterialLibrary library;
    library.AddMaterial("broken").Picture = &picture;
    PreparedPictures prepared;
    prepared.Prepare(library);
    const std::optional<TextureImage> image = prepared.Take(notJpeg, 1.f);
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->Ok());
    EXPECT_FALSE(image->error.empty());
}

// ---------------------------------------------------------------------------------------------
// Where objects land

TEST(SceneRenderer, BoxLandsWhereTheProjectionPutsItsCorners) {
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

        double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
        for (int corner = 0; corner < 8; ++corner) {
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
        ASSERT_FALSE(lit.isNull());
        // Pixel x covers [x, x + 1); edge pixels are partly covered.
        EXPECT_NEAR(lit.left(), left, 1.5);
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
        renderer.Renderer()->ForgetObjects();
        const QImage image = Draw(s, renderer);
        EXPECT_EQ(!LitArea(image).isNull(), c.drawn);
        EXPECT_EQ(renderer.LastFrame().drawCalls, c.drawn ? 1u : 0u);
    }
}

TEST(SceneRenderer, BackFacesAreCulled) {
    struct CullCase {
        const char* name;
        Vec3f boxAt;
        bool drawn;
    };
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
        EXPECT_NE(image.pixel(corner) & 0xffffff, 0u) << "corner " << corner.x() << "," << corner.y();
    }
}

TEST(SceneRenderer, SpriteCoversTheRectangleCentredOnItsPosition) {
    TestScene s;
    auto& sprite = s.AddBackground(SolidJpeg({200, 120, 40}));
    sprite.Width = 100.f;
    sprite.Height = 40.f;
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
        ASSERT_EQ(a.size(), b.size());
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The box's edges differ by their anti-aliasing only.
                if (std::abs(x - kWidth / 2) < 48 && std::abs(y - kHeight / 2) < 48) continue;
                if (a.pixel(x, y) != b.pixel(x, y)) ++differing;
            }
        }
        EXPECT_EQ(differing, 0);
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
        ASSERT_TRUE(renderer.IsValid()) << renderer.Error();
        const QPointF left = s.PixelOf(box.Position);
        const bool boxCoversIt = !Near(PixelAt(Draw(s, renderer), int(left.x()), int(left.y())), c.left, 6);
        EXPECT_TRUE(boxCoversIt) << "the box does not cover the pixel it is to leave";
        if (!boxCoversIt) continue;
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
        if (c.spriteFirst) s.AddBackground(SolidJpeg(picture));
        // Far behind the clock's face: depth would hide it behind a sprite that wrote depth.
        auto& box = s.Add<TGLCube>();
        box.Position = {0.f, 0.f, -500.f};
        box.SetCubeWidth(60.f);
        box.SetCubeHeight(60.f);
        if (!c.spriteFirst) s.AddBackground(SolidJpeg(picture));
        const QImage image = Draw(s);
        EXPECT_COLOR_NEAR(PixelAt(image, 5, 5), picture, 6);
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
        face.SetCubeDepth(0.01f);
        const QImage image = Draw(s);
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
    const Mesh* Geometry() override {
        ++fetches;
        return empty ? nullptr : &mesh;
    }
    void Change() { GeometryChanged(); }
    Mesh mesh = [] {
        Mesh m;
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

    Draw(s, renderer);
    Draw(s, renderer);
    EXPECT_EQ(shape.fetches, 1);
    EXPECT_EQ(nothing.fetches, 1);
    EXPECT_EQ(renderer.LastFrame().drawCalls, 1u) << "a shape without geometry draws nothing";
    EXPECT_EQ(renderer.LastFrame().triangles, 1u);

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
    const char* materials[] = {"MainColor", "LStrelki", "Again", "MainColor"};
    std::vector<TGLCube*> boxes;
    for (int i = 0; i < 4; ++i) {
        auto& box = s.Add<TGLCube>();
        box.Position = {float(i * 12 - 18), 0.f, 0.f};
        box.SetCubeWidth(i == 3 ? 5.f : 4.f);
        s.Use(box, materials[i]);
        boxes.push_back(&box);
    }

    Draw(s, renderer);
    auto* r = renderer.Renderer();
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
    boxes[0]->SetCubeWidth(7.f);
    Draw(s, renderer);
    EXPECT_EQ(r->MeshUploads(), 3u);
}

// A box that counts how often its shape is built.
class CountingBox : public TGLCube {
public:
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
    first.SetCubeWidth(1.f);
    Draw(s, renderer);
    EXPECT_EQ(r->MeshesHeld(), 1u) << "back to the shared shape";

    second.SetCubeWidth(3.f);
    first.SetCubeWidth(3.f);
    Draw(s, renderer);
    EXPECT_EQ(r->MeshesHeld(), 1u) << "the old shape has no user left";
    EXPECT_EQ(renderer.LastFrame().drawCalls, 2u);
}

// A context of its own, so that the frame can be drawn without reading it back.
class CurrentContext {
public:
    CurrentContext() {
        QSurfaceFormat format;
        format.setVersion(3, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
        format.setDepthBufferSize(24);
        surface_.setFormat(format);
        surface_.create();
        context_.setFormat(format);
        ok_ = context_.create() && context_.makeCurrent(&surface_);
        if (ok_) framebuffer_ = std::make_unique<QOpenGLFramebufferObject>(kWidth, kHeight,
                                                                          QOpenGLFramebufferObject::Depth);
        if (ok_) framebuffer_->bind();
    }
    ~CurrentContext() {
        framebuffer_.reset();
        context_.doneCurrent();
    }
    bool Ok() const { return ok_; }

private:
    QOffscreenSurface surface_;
    QOpenGLContext context_;
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer_;
    bool ok_ = false;
};

TEST(SceneRenderer, SteadyFrameAllocatesNothing) {
    CurrentContext context;
    ASSERT_TRUE(context.Ok());
    TestScene s;
    s.AddBackground(SolidJpeg({10, 20, 30}));
    s.AddMaterial("MainColor", SolidJpeg({60, 50, 40}), 3.f, MappingMode::tmmSphere);
    auto& space = s.Add<TGLDummyCube>();
    for (int i = 0; i < 20; ++i) {
        TGLBaseSceneObject* object = nullptr;
        switch (i % 4) {
            case 0: object = &space.NewChild<TGLCube>(); break;
            case 1: object = &space.NewChild<TGLSphere>(); break;
            case 2: object = &space.NewChild<TGLCylinder>(); break;
            default: object = &space.NewChild<TGLTorus>(); break;
        }
        object->Position = {float(i % 5) * 8.f - 16.f, float(i / 5) * 8.f - 12.f, 0.f};
        object->Scale = {4.f, 4.f, 4.f};
        if (i % 2 == 0) s.Use(*object, "MainColor");
    }
    {
        SceneRenderer renderer;
        renderer.Render(s.scene, *s.camera, kWidth, kHeight);
        space.Children()[3]->SetTurnAngle(30.f);  // motion between frames is no reason to allocate
        gAllocations = 0;
        gCountAllocations = true;
        renderer.Render(s.scene, *s.camera, kWidth, kHeight);
        gCountAllocations = false;
        EXPECT_EQ(gAllocations.load(), 0);
        EXPECT_EQ(renderer.LastFrame().drawCalls, 21u);
    }
}

// ---------------------------------------------------------------------------------------------
// The viewer window

TEST(ViewerWindow, ShowsTheFrameOnScreenAndReportsIt) {
    const Rgb picture{200, 90, 30};
    TestScene s;
    s.AddBackground(SolidJpeg(picture));
    auto& box = s.Add<TGLCube>();
    box.SetCubeWidth(30.f);
    box.SetCubeHeight(30.f);

    ViewerWindow window;
    window.SetScene(&s.scene, s.camera);
    int frames = 0;
    FrameStats reported;
    window.FrameRendered = [&](const FrameStats& stats) {
        ++frames;
        reported = stats;
    };
    window.setGeometry(40, 40, kWidth, kHeight);  // no window manager here: sized before it is shown
    window.show();
    // Waited for by the clock, not by rounds of events: a sanitized build needs many times longer.
    QElapsedTimer waited;
    waited.start();
    while (!window.isExposed() && waited.elapsed() < 10000) {
        QGuiApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    ASSERT_TRUE(window.isExposed());

    window.RenderNow();
    EXPECT_GE(frames, 1);
    EXPECT_EQ(reported.drawCalls, 2u);
    EXPECT_EQ(reported.triangles, 14u);
    QGuiApplication::processEvents();
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    ASSERT_EQ(shown.size(), QSize(kWidth, kHeight));
    EXPECT_COLOR_NEAR(PixelAt(shown, 10, 10), picture, 6);
    EXPECT_FALSE(Near(PixelAt(shown, kWidth / 2, kHeight / 2), picture, 6)) << "the box stands in front";
}

}  // namespace
