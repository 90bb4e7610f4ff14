#include "scene/Material.h"

#include <algorithm>
#include <cmath>

namespace orvalde {

TGLLibMaterial& TGLMaterialLibrary::AddMaterial(std::string name) {
    materials_.push_back(std::make_unique<TGLLibMaterial>());
    materials_.back()->Name = std::move(name);
    return *materials_.back();
}

const TGLLibMaterial* TGLMaterialLibrary::Find(const std::string& name) const {
    for (const auto& m : materials_) {
        if (m->Name == name) return m.get();
    }
    return nullptr;
}

uint8_t BrightenByte(uint8_t c, float imageBrightness) {
    const double scaled = std::round(double(c) * double(imageBrightness));
    return static_cast<uint8_t>(std::clamp(scaled, 0.0, 255.0));
}

void BrightenPicture(std::span<uint8_t> rgb, float imageBrightness) {
    if (imageBrightness == 1.f) return;
    uint8_t table[256];
    for (int c = 0; c < 256; ++c) table[c] = BrightenByte(static_cast<uint8_t>(c), imageBrightness);
    for (uint8_t& c : rgb) c = table[c];
}

}  // namespace orvalde
