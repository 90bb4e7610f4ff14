#include "render/PreparedPictures.h"

#include <algorithm>

namespace orvalde {

namespace {

bool SamePicture(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    return a.data() == b.data() && a.size() == b.size();
}

}  // namespace

PreparedPictures::~PreparedPictures() {
    if (preparing_.valid()) preparing_.wait();
}

void PreparedPictures::Prepare(const TGLMaterialLibrary& library) {
    if (preparing_.valid()) preparing_.wait();
    pictures_.clear();
    images_.clear();
    for (const auto& material : library.Materials()) {
        if (material->Disabled || material->Picture == nullptr || material->Picture->jpeg.empty()) continue;
        const std::span<const uint8_t> jpeg = material->Picture->jpeg;
        const float brightness = material->ImageBrightness;
        const bool known = std::any_of(pictures_.begin(), pictures_.end(), [&](const Picture& p) {
            return SamePicture(p.jpeg, jpeg) && p.brightness == brightness;
        });
        if (!known) pictures_.push_back({jpeg, brightness});
    }
    if (pictures_.empty()) return;
    // The pictures are the program's own, alive as long as it runs; the thread gets its own list of them.
    preparing_ = std::async(std::launch::async, [pictures = pictures_] {
        std::vector<TextureImage> images;
        images.reserve(pictures.size());
        for (const Picture& picture : pictures) images.push_back(PrepareTextureImage(picture.jpeg, picture.brightness));
        return images;
    });
}

std::optional<TextureImage> PreparedPictures::Take(std::span<const uint8_t> jpeg, float imageBrightness) {
    const auto found = std::find_if(pictures_.begin(), pictures_.end(), [&](const Picture& p) {
        return !p.taken && SamePicture(p.jpeg, jpeg) && p.brightness == imageBrightness;
    });
    if (found == pictures_.end()) return std::nullopt;
    if (preparing_.valid()) images_ = preparing_.get();
    found->taken = true;
    TextureImage image = std::move(images_.at(size_t(found - pictures_.begin())));
    images_.at(size_t(found - pictures_.begin())) = {};
    return image;
}

}  // namespace orvalde
