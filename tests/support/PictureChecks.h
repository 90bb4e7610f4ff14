/*
 * Turns known colours into JPEG bytes for a test to feed in, and reads colours back out of the
 * drawn image. Comparison is per channel with a tolerance, since JPEG coding and drawing may shift
 * values slightly. A separate scan finds where anything was drawn on black.
 */
#pragma once

// Pictures made for and read from the renderer: JPEGs of known colours, pixels compared by colour.
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace orvalde {
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};


// A JPEG as the program stores its pictures: baseline, three components; full chroma keeps colours exact.
inline std::vector<uint8_t> MakeJpeg(int width, int height, const std::function<Rgb(int x, int y)>& colorAt) {
    // Rows are packed without padding: at width 16, pixel (2, 1) starts at byte (1 * 16 + 2) * 3 =
    // 54.
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = colorAt(x, y);
            uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            p[0] = uint8_t(c.r);
            p[1] = uint8_t(c.g);
            p[2] = uint8_t(c.b);
        }
    }
    tjhandle handle = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Pitch 0 means tightly packed rows. With out null the library allocates the buffer, hence
    // tjFree below; a failed compression returns an empty vector.
    const int rc = tjCompress2(handle, rgb.data(), width, 0, height, TJPF_RGB, &out, &size, TJSAMP_444, 100, 0);
    std::vector<uint8_t> jpeg;
    if (rc == 0) jpeg.assign(out, out + size);
    tjFree(out);
    tjDestroy(handle);
    return jpeg;
}

inline std::vector<uint8_t> SolidJpeg(Rgb c) {
    return MakeJpeg(16, 16, [c](int, int) { return c; });
}

inline Rgb PixelAt(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return {qRed(p), qGreen(p), qBlue(p)};
}

// The tolerance is inclusive: with 6, a channel of 200 matches 206 but not 207.
inline bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string Show(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

#define EXPECT_COLOR_NEAR(actual, expected, tolerance) \
    EXPECT_PRED3(Near, actual, expected, tolerance) << "got " << Show(actual) << ", want " << Show(expected)


// The bounding box of every pixel that is not black.
inline QRect LitArea(const QImage& image) {
    // The box starts inside out, so the first lit pixel sets all four edges; right stays -1 if
    // there is none.
    int left = image.width();
    int top = image.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is masked off, so opaque black counts as black.
            if ((image.pixel(x, y) & 0xffffff) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // Both corners are inside the box: lit columns 3 to 5 give a width of 3.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace orvalde
