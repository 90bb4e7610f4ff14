#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace orvalde {

enum class TextureMode { tmDecal, tmModulate };
enum class MappingMode { tmmUser, tmmSphere };
enum class TextureCompression { tcNone, tcHighSpeed };

// A picture compiled into the program: JPEG bytes, decoded by the renderer when first used.
struct EmbeddedPicture {
    const char* name = "";
    std::span<const uint8_t> jpeg;
};

struct TGLLibMaterial {
    std::string Name;
    const EmbeddedPicture* Picture = nullptr;
    float ImageBrightness = 1.f;
    MappingMode Mapping = MappingMode::tmmUser;
    TextureMode Mode = TextureMode::tmDecal;
    TextureCompression Compression = TextureCompression::tcNone;
    bool Disabled = false;
};

class TGLMaterialLibrary {
public:
    TGLLibMaterial& AddMaterial(std::string name);
    const TGLLibMaterial* Find(const std::string& name) const;
    const std::vector<std::unique_ptr<TGLLibMaterial>>& Materials() const { return materials_; }

private:
    std::vector<std::unique_ptr<TGLLibMaterial>> materials_;
};

// One colour byte brightened as the material asks: nearest integer, capped at 255.
uint8_t BrightenByte(uint8_t c, float imageBrightness);

// Brightens tightly packed 8-bit RGB in place.
void BrightenPicture(std::span<uint8_t> rgb, float imageBrightness);

}  // namespace orvalde
