#pragma once

#include "scene/Camera.h"
#include "scene/Mat4.h"

#include <array>

namespace orvalde {

// The inverse-transpose of the upper 3x3 of m, column-major, which turns normals as m turns surfaces;
// false when m flattens space.
bool NormalMatrix(const Mat4& m, std::array<float, 9>& out);

// Pixels from the top-left corner, y down, to clip space.
Mat4 PixelProjection(double width, double height);

// The same projection with y up: what it draws comes out upside down.
Mat4 UpsideDown(Mat4 pixelProjection);

// What one frame is seen through: the camera's view and projection, and the sprites' pixel projection, for a
// framebuffer of widthPx x heightPx device pixels in which one of the viewer's own pixels is pixelRatio wide.
struct FrameView {
    Mat4 view;
    Mat4 projection;
    Mat4 spriteProjection;
    float pixelRatio = 1.f;
    int widthPx = 0;
    int heightPx = 0;
};
FrameView FrameViewFor(const TGLCamera& camera, int widthPx, int heightPx, double devicePixelRatio);

}  // namespace orvalde
