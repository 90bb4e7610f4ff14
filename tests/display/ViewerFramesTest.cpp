// The viewer's frames where the display does not pace them (an X server without vsync, whose software
// rasteriser draws a small window far faster than any screen refreshes): no faster than the screen
// refreshes, and none while the window is hidden.
#include "render/ViewerWindow.h"

#include <QElapsedTimer>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace orvalde {
namespace {

TEST(ViewerFrames, ComeNoFasterThanTheScreenRefreshesAndNotWhileHidden) {
    ViewerWindow viewer;
    viewer.resize(64, 64);
    int frames = 0;
    viewer.RunFrames([&] {
        ++frames;
        viewer.RenderNow();
    }, ViewerWindow::FrameClock::RefreshPeriod);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    QTest::qWait(200);

    const int shownBefore = frames;
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(1000);
    const double rate = (frames - shownBefore) * 1000.0 / static_cast<double>(clock.elapsed());
    // A screen that reports no plausible rate is taken for a 60 Hz one.
    double refreshHz = viewer.screen()->refreshRate();
    if (refreshHz < 20.0 || refreshHz > 1000.0) refreshHz = 60.0;
    EXPECT_LE(rate, refreshHz * 1.05);
    EXPECT_GE(rate, refreshHz / 4.0) << "frames keep coming";

    viewer.hide();
    QTest::qWait(100);
    const int hidden = frames;
    QTest::qWait(500);
    EXPECT_EQ(frames, hidden) << "frames while hidden";
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    EXPECT_TRUE(QTest::qWaitFor([&] { return frames > hidden + 5; })) << "frames again once shown";
}

}  // namespace
}  // namespace orvalde
