// The pictures compiled into the program decoded as the textures need them: rows, alpha, brightness.
#include "render/JpegPicture.h"
#include "scene/Material.h"
#include "tests/support/PictureChecks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace orvalde {
namespace {

// Builds small JPEGs in memory, decodes them with DecodeJpegPicture and checks the RGBA bytes,
// four to a pixel with the top row first. Colours that went through the lossy coding are compared
// with a tolerance, while brightening is compared byte for byte with a decode of the same data at
// brightness 1. Data that cannot be decoded must come back as a result with an error text and no
// pixels.
TEST(JpegPicture, DecodesTopRowFirstWithOpaqueAlpha) {
    const Rgb quadrants[4] = {{220, 20, 20}, {20, 220, 20}, {20, 20, 220}, {230, 230, 230}};
    // The row adds 0 or 2 and the column 0 or 1: pixel (28, 4) gives 0 + 1, so quadrants[1].
    const auto jpeg = MakeJpeg(32, 24, [&](int x, int y) { return quadrants[(y < 12 ? 0 : 2) + (x < 16 ? 0 : 1)]; });
    const DecodedPicture p = DecodeJpegPicture(jpeg);
    ASSERT_TRUE(p.Ok()) << p.error;
    EXPECT_EQ(p.width, 32);
    EXPECT_EQ(p.height, 24);
    ASSERT_EQ(p.rgba.size(), size_t(32 * 24 * 4));
    const auto at = [&](int x, int y) {
        // Pixel (4, 20) is number 20 * 32 + 4 = 644 and starts at byte 2576; a picture stored
        // bottom row first would give the colour of quadrants[0] there.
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
        EXPECT_TRUE(bright.Ok()) << bright.error;
        EXPECT_EQ(bright.rgba.size(), plain.rgba.size());
        // The loop below indexes both pictures by the size of the plain one, so a shorter result
        // must not get there.
        if (bright.rgba.size() != plain.rgba.size()) continue;
        for (size_t i = 0; i < plain.rgba.size(); ++i) {
            // Byte 7 is the alpha of the second pixel and stays 255 at every brightness; bytes 4
            // to 6 are its colours and follow BrightenByte.
            const uint8_t want = i % 4 == 3 ? 255 : BrightenByte(plain.rgba[i], brightness);
            if (bright.rgba[i] == want) continue;
            ADD_FAILURE() << "byte " << i << " is " << int(bright.rgba[i]) << ", want " << int(want);
            // One wrong byte is reported for each brightness, not hundreds of them.
            break;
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

}  // namespace
}  // namespace orvalde
