#pragma once

#include <cstdint>
#include <vector>

namespace orvalde {

// One level of a picture's mip chain: 8-bit RGBA rows.
struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// The picture at another size: each texel is the bilinear sample of the source at the texel's centre, with
// 8-bit weights and rounding as a software rasteriser filters.
MipLevel ResampledLevel(int width, int height, const uint8_t* rgba, int newWidth, int newHeight);

// The next smaller level, half as wide and high (at least 1), resampled so that the levels come out as
// glGenerateMipmap makes them on a software rasteriser.
MipLevel HalvedLevel(int width, int height, const uint8_t* rgba);

}  // namespace orvalde
