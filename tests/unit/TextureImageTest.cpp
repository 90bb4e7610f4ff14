// Pictures made ready for contexts that mip-map only sides that are powers of two (OpenGL ES 2.0).
#include "render/TextureImage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace orvalde {
namespace {

TEST(TextureImage, ASideGoesToThePowerOfTwoNearestInProportion) {
    const std::array<std::array<int, 2>, 10> cases{{
        {1, 1}, {2, 2}, {3, 4}, {5, 4}, {6, 8}, {300, 256}, {400, 512}, {600, 512}, {800, 1024}, {16384, 16384},
    }};
    for (const auto& [side, nearest] : cases) {
        SCOPED_TRACE(side);
        EXPECT_EQ(NearestPowerOfTwo(side), nearest);
    }
}

// A picture of four flat quadrants, in OpenGL's row order (bottom row first): red and green below, blue
// and white above.
MipLevel Quadrants(int width, int height) {
    using Rgba = std::array<uint8_t, 4>;
    constexpr Rgba kRed{250, 0, 0, 255}, kGreen{0, 250, 0, 255}, kBlue{0, 0, 250, 255}, kWhite{250, 250, 250, 255};
    MipLevel level{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            const Rgba& c = y >= height / 2 ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
            level.rgba.insert(level.rgba.end(), c.begin(), c.end());
        }
    }
    return level;
}

TEST(TextureImage, IsResampledToPowerOfTwoSidesWithItsQuadrantsInPlaceAndItsLevelsMadeAgain) {
    TextureImage image;
    image.levels.push_back(Quadrants(400, 300));
    const TextureImage resampled = WithPowerOfTwoSides(image);
    ASSERT_TRUE(resampled.Ok());
    const MipLevel& full = resampled.levels.front();
    EXPECT_EQ(full.width, 512);
    EXPECT_EQ(full.height, 256);
    EXPECT_EQ(resampled.levels.size(), 10u) << "512x256 halves down to 1x1 in nine steps";
    EXPECT_EQ(resampled.levels.back().width, 1);
    EXPECT_EQ(resampled.levels.back().height, 1);
    const auto red = [&](int x, int y) { return full.rgba[(size_t(y) * 512 + size_t(x)) * 4]; };
    const auto blue = [&](int x, int y) { return full.rgba[(size_t(y) * 512 + size_t(x)) * 4 + 2]; };
    EXPECT_EQ(red(10, 10), 250) << "red stays at the bottom left";
    EXPECT_EQ(blue(10, 10), 0);
    EXPECT_EQ(blue(10, 245), 250) << "blue stays at the top left";
    EXPECT_EQ(red(10, 245), 0);
    EXPECT_EQ(red(500, 245), 250) << "white at the top right";

    TextureImage square;
    square.levels.push_back(Quadrants(64, 32));
    const std::vector<uint8_t> before = square.levels.front().rgba;
    const TextureImage kept = WithPowerOfTwoSides(square);
    EXPECT_EQ(kept.levels.size(), 1u) << "already powers of two: handed back as it came";
    EXPECT_EQ(kept.levels.front().rgba, before);
}

}  // namespace
}  // namespace orvalde
