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
    double weight = 0.0;
};

Tap TapFor(int destination, int sourceSize, int destinationSize) {
    const double centre = (destination + 0.5) * sourceSize / destinationSize - 0.5;
    const double floor = std::floor(centre);
    Tap tap;
    tap.weight = centre - floor;
    tap.low = std::clamp(static_cast<int>(floor), 0, sourceSize - 1);
    tap.high = std::clamp(static_cast<int>(floor) + 1, 0, sourceSize - 1);
    return tap;
}

}  // namespace

MipLevel HalvedLevel(int width, int height, const uint8_t* rgba) {
    MipLevel level;
    level.width = std::max(1, width / 2);
    level.height = std::max(1, height / 2);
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
                const double upper = top[left] + (top[right] - top[left]) * column.weight;
                const double lower = bottom[left] + (bottom[right] - bottom[left]) * column.weight;
                const double value = upper + (lower - upper) * row.weight;
                out[size_t(x) * 4 + c] = static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
            }
        }
    }
    return level;
}

}  // namespace orvalde
