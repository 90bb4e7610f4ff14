#pragma once

#include "render/TextureImage.h"
#include "scene/Material.h"

#include <cstdint>
#include <future>
#include <optional>
#include <span>
#include <vector>

namespace orvalde {

// The materials' pictures decoded and mip-mapped on a thread of their own while the window and its
// OpenGL context are still being made, so the first frame only uploads them.
class PreparedPictures {
public:
    PreparedPictures() = default;
    // Waits for the preparation still running.
    ~PreparedPictures();
    PreparedPictures(const PreparedPictures&) = delete;
    PreparedPictures& operator=(const PreparedPictures&) = delete;

    // Starts preparing each picture the library's enabled materials show, once per brightness; any
    // earlier preparation is dropped.
    void Prepare(const TGLMaterialLibrary& library);
    // The picture at this brightness, waiting for it if it is still being prepared; each is handed out
    // once, so its memory goes with the upload. None when it was not asked for.
    std::optional<TextureImage> Take(std::span<const uint8_t> jpeg, float imageBrightness);

private:
    struct Picture {
        std::span<const uint8_t> jpeg;
        float brightness = 1.f;
        bool taken = false;
    };

    std::vector<Picture> pictures_;
    std::future<std::vector<TextureImage>> preparing_;
    std::vector<TextureImage> images_;
};

}  // namespace orvalde
