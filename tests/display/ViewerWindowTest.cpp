// The viewer: the frame shown on screen in a window of its own, and reported.
#include "render/GlFunctions.h"
#include "render/ViewerWindow.h"
#include "tests/support/CurrentGlContext.h"
#include "tests/support/PictureChecks.h"
#include "tests/support/RenderTestScene.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

namespace orvalde {
namespace {

TEST(ViewerWindow, ShowsTheFrameOnScreenAndReportsIt) {
    const Rgb picture{200, 90, 30};
    TestScene s;
    s.AddBackground(SolidJpeg(picture));
    auto& box = s.Add<TGLCube>();
    box.SetCubeWidth(30.f);
    box.SetCubeHeight(30.f);

    ViewerWindow window;
    window.SetScene(&s.scene, s.camera);
    int frames = 0;
    FrameStats reported;
    window.FrameRendered = [&](const FrameStats& stats) {
        ++frames;
        reported = stats;
    };
    window.setGeometry(40, 40, kWidth, kHeight);  // no window manager here: sized before it is shown
    window.show();
    // Waited for by the clock, not by rounds of events: a sanitized build needs many times longer.
    QElapsedTimer waited;
    waited.start();
    while (!window.isExposed() && waited.elapsed() < 10000) {
        QGuiApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    ASSERT_TRUE(window.isExposed());

    window.RenderNow();
    EXPECT_GE(frames, 1);
    EXPECT_EQ(reported.drawCalls, 2u);
    EXPECT_EQ(reported.triangles, 14u);
    QGuiApplication::processEvents();
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    ASSERT_EQ(shown.size(), QSize(kWidth, kHeight));
    EXPECT_COLOR_NEAR(PixelAt(shown, 10, 10), picture, 6);
    EXPECT_FALSE(Near(PixelAt(shown, kWidth / 2, kHeight / 2), picture, 6)) << "the box stands in front";
}

// A hack's window may be given larger than the driver can draw: it is sized by these limits before it is
// made, and the driver never sees it larger.
TEST(ViewerWindow, KnowsItsLargestSizeBeforeItIsMadeAndWithoutMakingIt) {
    ViewerWindow window;
    const QSize largest = window.LargestSize();
    GLint viewport[2] = {0, 0};
    GLint renderbuffer = 0;
    {
        CurrentGlContext context(kOpenGl33Core, 16, 16);
        ASSERT_TRUE(context.Ok());
        CurrentGlFunctions().glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
        CurrentGlFunctions().glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    }
    EXPECT_EQ(largest, QSize(std::min(viewport[0], renderbuffer), std::min(viewport[1], renderbuffer)));
    EXPECT_EQ(window.handle(), nullptr) << "the window was made to find its limits";
}

}  // namespace
}  // namespace orvalde
