#pragma once

#include "scene/Vec3.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvalde {

// One named triangle mesh of a 3D Studio file, stored in its own local frame.
struct Object3ds {
    std::string name;
    std::vector<Vec3f> vertices;
    std::vector<std::array<uint16_t, 3>> faces;  // counter-clockwise seen from outside
};

// The bytes of a 3D Studio file holding the objects with identity local frames.
std::vector<uint8_t> Encode3ds(std::span<const Object3ds> objects);

// Writes Encode3ds(objects) to path; throws std::runtime_error when the file cannot be written.
void Write3dsFile(const std::string& path, std::span<const Object3ds> objects);

}  // namespace orvalde
