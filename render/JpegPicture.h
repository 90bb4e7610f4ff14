#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvalde {

// A decoded picture as 8-bit RGBA, top row first; empty with a reason when decoding failed.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    std::string error;

    bool Ok() const { return error.empty() && width > 0 && height > 0; }
};

// Decodes JPEG bytes to RGB, brightens every colour byte by imageBrightness and sets alpha to 255.
DecodedPicture DecodeJpegPicture(std::span<const uint8_t> jpeg, float imageBrightness = 1.f);

}  // namespace orvalde
