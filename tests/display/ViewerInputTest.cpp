// The main window hands the viewer's mouse and the wheel to the form's handlers.
#include "tests/support/ShownMainWindow.h"
#include "tests/support/VecChecks.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

namespace orvalde {
namespace {

// A wheel turn over a target as the window system delivers it: unhandled, it goes on to the parent.
void TurnWheel(QObject* target, QPointF at, int delta) {
    QWheelEvent event(at, at, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(target, &event);  // sendEvent would mark it as the program's own
}

TEST(ViewerInput, DraggingOverTheViewerOrbitsAndOtherButtonsDoNot) {
    ShownMainWindow shown(QRect(0, 0, 640, 480));
    ASSERT_TRUE(shown.window.Viewer().isExposed());
    ViewerWindow* viewer = &shown.window.Viewer();

    QTest::mousePress(viewer, Qt::RightButton, Qt::NoModifier, QPoint(300, 200));
    QTest::mouseMove(viewer, QPoint(390, 200));
    QTest::mouseRelease(viewer, Qt::RightButton, Qt::NoModifier, QPoint(390, 200));
    ExpectNear(shown.Camera().Position, {0.f, 0.f, 200.f}, 1e-4f);
    EXPECT_EQ(shown.window.Form().LastMouseX, 390);

    QTest::mousePress(viewer, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    QTest::mouseMove(viewer, QPoint(345, 200));
    QTest::mouseMove(viewer, QPoint(390, 200));
    QTest::mouseRelease(viewer, Qt::LeftButton, Qt::NoModifier, QPoint(390, 200));
    ExpectNear(shown.Camera().Position, {-200.f, 0.f, 0.f}, 2e-3f);
}

TEST(ViewerInput, TheWheelZoomsOverTheViewerAndOverTheRestOfTheWindow) {
    ShownMainWindow shown(QRect(0, 0, 640, 480));
    ASSERT_TRUE(shown.window.Viewer().isExposed());
    TurnWheel(&shown.window.Viewer(), QPointF(320, 240), 120);
    ExpectNear(shown.Camera().Position, {0.f, 0.f, 220.f}, 1e-3f);

    auto* still = shown.window.findChild<QLabel*>("ImageConfig");
    ASSERT_NE(still, nullptr);
    TurnWheel(still, QPointF(10, 10), -120);
    ExpectNear(shown.Camera().Position, {0.f, 0.f, 200.f}, 1e-3f);

    TurnWheel(&shown.window, QPointF(10, 10), -120);
    ExpectNear(shown.Camera().Position, {0.f, 0.f, 181.8182f}, 1e-3f);
}

TEST(ViewerInput, TheOuterSizeSetsTheViewAndTheBackground) {
    ShownMainWindow shown(QRect(0, 0, 900, 500));
    const QRect outer = shown.window.frameGeometry();
    EXPECT_NEAR(shown.Camera().FocalLength(), outer.width() / 3.f, 1e-3f);
    EXPECT_EQ(shown.window.Form().Scene.MyFon->Width, float(outer.width()));
    EXPECT_EQ(shown.window.Form().Scene.MyFon->Height, float(outer.height()));
}

}  // namespace
}  // namespace orvalde
