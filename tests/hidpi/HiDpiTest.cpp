// At two device pixels to the pixel the window shows what it shows at one, twice as finely: every size
// the form handles (window, background, focal length, pointer) is in the same pixels.
#include "render/OffscreenRenderer.h"
#include "tests/support/ShownMainWindow.h"

#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace orvalde {
namespace {

// The brightest pixel of a square of the picture, as the sum of its colour bytes.
int Brightest(const QImage& image, QRect square) {
    int brightest = 0;
    for (int y = square.top(); y <= square.bottom(); ++y) {
        for (int x = square.left(); x <= square.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            brightest = std::max(brightest, qRed(c) + qGreen(c) + qBlue(c));
        }
    }
    return brightest;
}

TEST(HiDpi, TheBackgroundFillsTheViewerAndTheViewAngleIsUnchanged) {
    ShownMainWindow shown(QRect(0, 0, 400, 300));
    ViewerWindow& viewer = shown.window.Viewer();
    ASSERT_TRUE(viewer.isExposed());
    ASSERT_EQ(viewer.devicePixelRatio(), 2.0);
    EXPECT_EQ(shown.window.Form().Scene.MyFon->Width, 400.f);
    EXPECT_EQ(shown.window.Form().Scene.MyFon->Height, 300.f);
    EXPECT_NEAR(shown.Camera().FocalLength(), 133.333f, 1e-3f);

    viewer.RenderNow();
    QApplication::processEvents();
    const QImage shownImage = viewer.screen()->grabWindow(viewer.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shownImage.size(), QSize(800, 600));
    // The background's golden shapes run along its lower edge, out to the right-hand corner.
    EXPECT_GT(Brightest(shownImage, QRect(760, 560, 40, 40)), 150) << "the background stops short of the corner";

    // The same clock in a window of 800 x 600 plain pixels: the same angle of view, so the same picture.
    TForm1& form = shown.window.Form();
    form.FormResize(800, 600);
    OffscreenRenderer renderer(1);
    ASSERT_TRUE(renderer.IsValid()) << renderer.Error();
    const QImage reference = renderer.Render(form.GLScene1, *form.Scene.Camera, 800, 600).convertToFormat(QImage::Format_RGB32);
    long difference = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const QRgb a = shownImage.pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    }
    EXPECT_LT(double(difference) / (800.0 * 600.0 * 3.0), 2.0) << "mean difference per colour byte";
}

TEST(HiDpi, APixelOfPointerMovementIsStillADegree) {
    ShownMainWindow shown(QRect(0, 0, 400, 300));
    ViewerWindow* viewer = &shown.window.Viewer();
    ASSERT_TRUE(viewer->isExposed());
    QTest::mousePress(viewer, Qt::LeftButton, Qt::NoModifier, QPoint(100, 150));
    QTest::mouseMove(viewer, QPoint(190, 150));
    QTest::mouseRelease(viewer, Qt::LeftButton, Qt::NoModifier, QPoint(190, 150));
    EXPECT_EQ(shown.window.Form().LastMouseX, 190);
    EXPECT_NEAR(shown.Camera().Position.x, -200.f, 2e-3f);
    EXPECT_NEAR(shown.Camera().Position.z, 0.f, 2e-3f);
}

}  // namespace
}  // namespace orvalde
