// The pictures decoded ahead of the first frame: each handed out once, upright for OpenGL, with its mip chain.
#include "render/PreparedPictures.h"
#include "scene/Material.h"
#include "tests/support/PictureChecks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

namespace orvalde {
namespace {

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

}  // namespace
}  // namespace orvalde
