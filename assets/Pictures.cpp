#include "assets/Pictures.h"

#include <cstddef>

// The JPEG bytes, compiled in from assets/pictures by the build.
extern const unsigned char kPictureAJpeg[];
extern const std::size_t kPictureAJpegSize;
extern const unsigned char kPictureBJpeg[];
extern const std::size_t kPictureBJpegSize;
extern const unsigned char kPictureCJpeg[];
extern const std::size_t kPictureCJpegSize;

namespace orvalde {

const EmbeddedPicture& PictureA() {
    static const EmbeddedPicture p{"A", {kPictureAJpeg, kPictureAJpegSize}};
    return p;
}

const EmbeddedPicture& PictureB() {
    static const EmbeddedPicture p{"B", {kPictureBJpeg, kPictureBJpegSize}};
    return p;
}

const EmbeddedPicture& PictureC() {
    static const EmbeddedPicture p{"C", {kPictureCJpeg, kPictureCJpegSize}};
    return p;
}

}  // namespace orvalde
