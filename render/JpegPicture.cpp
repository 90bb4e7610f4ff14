#include "render/JpegPicture.h"

#include "scene/Material.h"

#include <turbojpeg.h>

#include <limits>
#include <memory>

namespace orvalde {

namespace {

struct TjHandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjHandleCloser>;

DecodedPicture Failure(std::string reason) {
    DecodedPicture picture;
    picture.error = std::move(reason);
    return picture;
}

}  // namespace

DecodedPicture DecodeJpegPicture(std::span<const uint8_t> jpeg, float imageBrightness) {
    if (jpeg.empty()) return Failure("no JPEG data");
    if (jpeg.size() > std::numeric_limits<unsigned long>::max()) return Failure("JPEG data too large");

    const TjHandle handle(tjInitDecompress());
    if (!handle) return Failure(std::string("cannot start the JPEG decoder: ") + tjGetErrorStr2(nullptr));

    // turbojpeg takes a non-const pointer but never writes through it.
    auto* source = const_cast<unsigned char*>(jpeg.data());
    const auto sourceSize = static_cast<unsigned long>(jpeg.size());
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(handle.get(), source, sourceSize, &width, &height, &subsampling, &colorspace) != 0) {
        return Failure(std::string("bad JPEG header: ") + tjGetErrorStr2(handle.get()));
    }
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        return Failure("unsupported JPEG size " + std::to_string(width) + "x" + std::to_string(height));
    }

    const size_t pixels = size_t(width) * size_t(height);
    std::vector<uint8_t> rgb(pixels * 3);
    if (tjDecompress2(handle.get(), source, sourceSize, rgb.data(), width, width * 3, height, TJPF_RGB,
                      TJFLAG_ACCURATEDCT) != 0) {
        // A warning (a truncated but readable stream) still leaves a usable picture.
        if (tjGetErrorCode(handle.get()) != TJERR_WARNING) {
            return Failure(std::string("cannot decode JPEG: ") + tjGetErrorStr2(handle.get()));
        }
    }
    BrightenPicture(rgb, imageBrightness);

    DecodedPicture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.resize(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
        picture.rgba[i * 4 + 0] = rgb[i * 3 + 0];
        picture.rgba[i * 4 + 1] = rgb[i * 3 + 1];
        picture.rgba[i * 4 + 2] = rgb[i * 3 + 2];
        picture.rgba[i * 4 + 3] = 255;
    }
    return picture;
}

}  // namespace orvalde
