#include "render/MipLevels.h"

#include <algorithm>
#include <cmath>

namespace orvalde {

namespace {

// Where a destination texel's centre falls among the source texel centres: the lower one and the weight
// of the upper one, clamped to the edge.
struct Tap {
    int low = 0;
    int high = 0;
    int weight = 0;  // of the upper texel, in 256ths
};

// A blend of two 8-bit values by a weight in 256ths, rounded as fixed-point filtering hardware rounds it.
int Lerp(int a, int b, int weight) { return a + (((b - a) * weight + 128) >> 8); }

Tap TapFor(int destination, int sourceSize, int destinationSize) {
    const double centre = (destination + 0.5) * sourceSize / destinationSize - 0.5;
    const double floor = std::floor(centre);
    Tap tap;
    tap.weight = static_cast<int>(std::lround((centre - floor) * 256.0));
    tap.low = std::clamp(static_cast<int>(floor), 0, sourceSize - 1);
    tap.high = std::clamp(static_cast<int>(floor) + 1, 0, sourceSize - 1);
    return tap;
}

}  // namespace

MipLevel HalvedLevel(int width, int height, const uint8_t* rgba) {
    return ResampledLevel(width, height, rgba, std::max(1, width / 2), std::max(1, height / 2));
}

MipLevel ResampledLevel(int width, int height, const uint8_t* rgba, int newWidth, int newHeight) {
    MipLevel level;
    level.width = newWidth;
    level.height = newHeight;
    level.rgba.resize(size_t(level.width) * size_t(level.height) * 4);
    std::vector<Tap> columns(size_t(level.width));
    for (int x = 0; x < level.width; ++x) columns[size_t(x)] = TapFor(x, width, level.width);
    for (int y = 0; y < level.height; ++y) {
        const Tap row = TapFor(y, height, level.height);
        const uint8_t* top = rgba + size_t(row.low) * size_t(width) * 4;
        const uint8_t* bottom = rgba + size_t(row.high) * size_t(width) * 4;
        uint8_t* out = level.rgba.data() + size_t(y) * size_t(level.width) * 4;
        for (int x = 0; x < level.width; ++x) {
            const Tap& column = columns[size_t(x)];
            for (size_t c = 0; c < 4; ++c) {
                const size_t left = size_t(column.low) * 4 + c;
                const size_t right = size_t(column.high) * 4 + c;
                const int upper = Lerp(top[left], top[right], column.weight);
                const int lower = Lerp(bottom[left], bottom[right], column.weight);
                out[size_t(x) * 4 + c] = static_cast<uint8_t>(std::clamp(Lerp(upper, lower, row.weight), 0, 255));
            }
        }
    }
    return level;
}

}  // namespace orvalde
