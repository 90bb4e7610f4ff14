#include "render/DrawMatrices.h"

#include <algorithm>
#include <cmath>

namespace orvalde {

bool NormalMatrix(const Mat4& m, std::array<float, 9>& out) {
    double a[3][3];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) a[r][c] = m.at(r, c);
    }
    const double c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const double c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const double c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const double det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    if (std::abs(det) < 1e-30) return false;
    // The inverse-transpose is the cofactor matrix over the determinant.
    const double cof[3][3] = {
        {c00, c01, c02},
        {a[0][2] * a[2][1] - a[0][1] * a[2][2], a[0][0] * a[2][2] - a[0][2] * a[2][0],
         a[0][1] * a[2][0] - a[0][0] * a[2][1]},
        {a[0][1] * a[1][2] - a[0][2] * a[1][1], a[0][2] * a[1][0] - a[0][0] * a[1][2],
         a[0][0] * a[1][1] - a[0][1] * a[1][0]},
    };
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) out[size_t(c * 3 + r)] = static_cast<float>(cof[r][c] / det);
    }
    return true;
}

Mat4 PixelProjection(double width, double height) {
    Mat4 p;
    p.at(0, 0) = static_cast<float>(2.0 / width);
    p.at(1, 1) = static_cast<float>(-2.0 / height);
    p.at(2, 2) = -1.f;
    p.at(0, 3) = -1.f;
    p.at(1, 3) = 1.f;
    return p;
}

Mat4 UpsideDown(Mat4 pixelProjection) {
    pixelProjection.at(1, 1) = -pixelProjection.at(1, 1);
    pixelProjection.at(1, 3) = -pixelProjection.at(1, 3);
    return pixelProjection;
}

FrameView FrameViewFor(const TGLCamera& camera, int widthPx, int heightPx, double devicePixelRatio) {
    // Projection and sprites work in the viewer's own pixels.
    const double ratio = devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;
    const double viewerWidth = widthPx / ratio;
    const double viewerHeight = heightPx / ratio;
    const int projectionWidth = std::max(1, static_cast<int>(std::lround(viewerWidth)));
    const int projectionHeight = std::max(1, static_cast<int>(std::lround(viewerHeight)));
    FrameView frame;
    frame.view = camera.ViewMatrix();
    frame.projection =
        PerspectiveMatrix(ProjectionFor(projectionWidth, projectionHeight, camera.FocalLength(), camera.DepthOfView));
    frame.spriteProjection = PixelProjection(viewerWidth, viewerHeight);
    frame.pixelRatio = static_cast<float>(ratio);
    frame.widthPx = widthPx;
    frame.heightPx = heightPx;
    return frame;
}

}  // namespace orvalde
