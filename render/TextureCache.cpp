#include "render/TextureCache.h"

#include "render/GpuTexture.h"
#include "render/PreparedPictures.h"

#include <QtGlobal>

#include <optional>

namespace orvalde {

TextureCache::TextureCache(GlFunctions& gl, const GlCapabilities& offered, PreparedPictures* prepared)
    : gl_(gl), offered_(offered), prepared_(prepared) {}

TextureCache::~TextureCache() = default;

GpuTexture* TextureCache::TextureFor(const TGLLibMaterial& material) {
    const std::span<const uint8_t> jpeg =
        material.Picture != nullptr ? material.Picture->jpeg : std::span<const uint8_t>{};
    for (TextureEntry& entry : textures_) {
        if (entry.jpeg == jpeg.data() && entry.jpegSize == jpeg.size() && entry.brightness == material.ImageBrightness) {
            return entry.texture.get();
        }
    }
    TextureEntry& entry = textures_.emplace_back();
    entry.jpeg = jpeg.data();
    entry.jpegSize = jpeg.size();
    entry.brightness = material.ImageBrightness;
    if (jpeg.empty()) return nullptr;  // no picture yet: drawn untextured, nothing to report
    std::optional<TextureImage> prepared;
    if (prepared_ != nullptr) prepared = prepared_->Take(jpeg, material.ImageBrightness);
    TextureImage image = prepared ? std::move(*prepared) : PrepareTextureImage(jpeg, material.ImageBrightness);
    if (!offered_.mipmapsOfAnySize) image = WithPowerOfTwoSides(std::move(image));
    if (!image.Ok()) {
        qWarning("material %s: picture not usable, drawn untextured: %s", material.Name.c_str(), image.error.c_str());
        return nullptr;
    }
    entry.texture = std::make_unique<GpuTexture>(gl_, offered_, image);
    ++uploads_;
    return entry.texture.get();
}

}  // namespace orvalde
