// The main window in screen-saver mode: shaped full screen before it is shown, ended by a key that
// types a character and by nothing else.
#include "app/MainWindow.h"
#include "app/ManualSecondTimer.h"
#include "platform/QtPlatform.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/KeyboardCheck.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace orvalde {
namespace {

// A saver without the scene ("x"), shown and exposed; the fake platform answers the password check.
class SaverWindow : public ::testing::Test {
protected:
    // A closed last window asks the application to quit, which would end the next modal box at once:
    // none of ours asks, and one an earlier test left pending is handled here.
    void SetUp() override {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        QCoreApplication::processEvents();
    }

    void Show(PasswordVerdict verdict = PasswordVerdict::Right, std::optional<long long> usePassword = {}) {
        if (usePassword) platform_.desktop["ScreenSaveUsePassword"] = {DesktopValue::Kind::Integer, *usePassword, {}};
        platform_.verdict = verdict;
        window_ = std::make_unique<MainWindow>(platform_, timer_);
        window_->ScreenSaver1.Loaded();
        window_->Start();
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    void Free() {
        window_.reset();
        while (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
    }
    void TearDown() override {
        Free();
        QGuiApplication::setQuitOnLastWindowClosed(true);
    }

    static Qt::CursorShape OverrideShape() {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor != nullptr ? cursor->shape() : Qt::ArrowCursor;
    }

    FakePlatform platform_{{"x"}};
    ManualSecondTimer timer_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(SaverWindow, CoversItsScreenBorderlessAndOnTopWithTheCursorHiddenAndTheKeysGrabbed) {
    FakePlatform platform({"x"});
    MainWindow window(platform, timer_);
    window.ScreenSaver1.Loaded();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window.geometry(), screen) << "before it is first shown";
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(OverrideShape(), Qt::BlankCursor);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.geometry(), screen);
    EXPECT_TRUE(QTest::qWaitFor(KeyboardGrabbedElsewhere)) << "the display's keyboard is the saver's";
}

// A full-screen picture of a window that only ever shows the clock's viewer would cost 8 MB at 1920x1080.
TEST_F(SaverWindow, InSceneModeKeepsNoPictureOfItself) {
    FakePlatform platform({"/s"});
    MainWindow window(platform, timer_);
    window.ScreenSaver1.Loaded();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QBackingStore* store = window.backingStore();
    EXPECT_TRUE(store == nullptr || store->size().isEmpty());
}

TEST_F(SaverWindow, WithoutTheClockShowsTheStillPictureOnTheWindowColour) {
    Show();
    QTest::qWait(50);
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    ASSERT_FALSE(shown.isNull());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QColor face = window_->palette().color(QPalette::Window);
    for (const QPoint at : {screen.center(), screen.topLeft() + QPoint(200, 200), screen.bottomRight() - QPoint(5, 5)}) {
        EXPECT_EQ(shown.pixelColor(at), face) << "at " << at.x() << "," << at.y();
    }
    QSet<QRgb> colours;
    for (int y = 0; y < 112; y += 4) {
        for (int x = 0; x < 152; x += 4) colours.insert(shown.pixel(screen.topLeft() + QPoint(x, y)));
    }
    EXPECT_GT(colours.size(), 100) << "the picture at the top-left corner";
}

TEST_F(SaverWindow, ASecondInstanceIsNeitherShapedNorHidesTheCursor) {
    platform_.lockTaken = true;
    MainWindow window(platform_, timer_);
    window.ScreenSaver1.Loaded();
    EXPECT_TRUE(window.Ending());
    EXPECT_EQ(window.geometry(), QRect(297, 176, 781, 584));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(SaverWindow, OnlyAKeyThatTypesACharacterEndsIt) {
    struct Case { const char* name; Qt::Key key; Qt::KeyboardModifiers modifiers; const char* text; bool ends; };
    // The texts are what the X keyboard mapping gives these keys.
    const Case cases[] = {
        {"letter", Qt::Key_A, Qt::NoModifier, "a", true},
        {"capital", Qt::Key_A, Qt::ShiftModifier, "A", true},
        {"digit", Qt::Key_7, Qt::NoModifier, "7", true},
        {"space", Qt::Key_Space, Qt::NoModifier, " ", true},
        {"enter", Qt::Key_Return, Qt::NoModifier, "\r", true},
        {"keypad enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", true},
        {"escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", true},
        {"control c", Qt::Key_C, Qt::ControlModifier, "\x03", true},
        {"backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", true},
        {"tab", Qt::Key_Tab, Qt::NoModifier, "\t", true},
        {"delete", Qt::Key_Delete, Qt::NoModifier, "\x7f", false},
        {"insert", Qt::Key_Insert, Qt::NoModifier, "", false},
        {"shift", Qt::Key_Shift, Qt::ShiftModifier, "", false},
        {"control", Qt::Key_Control, Qt::ControlModifier, "", false},
        {"alt", Qt::Key_Alt, Qt::AltModifier, "", false},
        {"alt combination", Qt::Key_F, Qt::AltModifier, "f", false},
        {"arrow", Qt::Key_Left, Qt::KeypadModifier, "", false},
        {"function key", Qt::Key_F1, Qt::NoModifier, "", false},
        {"page down", Qt::Key_PageDown, Qt::NoModifier, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show();
        QTest::sendKeyEvent(QTest::Click, window_.get(), c.key, QString::fromLatin1(c.text), c.modifiers);
        EXPECT_EQ(!window_->isVisible(), c.ends);
        EXPECT_EQ(OverrideShape(), c.ends ? Qt::ArrowCursor : Qt::BlankCursor);
        Free();
    }
}

TEST_F(SaverWindow, NoMouseInputEndsIt) {
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    struct Case { const char* name; std::function<void(QWidget&)> input; };
    const Case cases[] = {
        {"move", [&](QWidget& w) { QTest::mouseMove(&w, centre + QPoint(40, 30)); }},
        {"left click", [&](QWidget& w) { QTest::mouseClick(&w, Qt::LeftButton, {}, centre); }},
        {"right click", [&](QWidget& w) { QTest::mouseClick(&w, Qt::RightButton, {}, centre); }},
        {"middle click", [&](QWidget& w) { QTest::mouseClick(&w, Qt::MiddleButton, {}, centre); }},
        {"double click", [&](QWidget& w) { QTest::mouseDClick(&w, Qt::LeftButton, {}, centre); }},
        {"drag",
         [&](QWidget& w) {
             QTest::mousePress(&w, Qt::LeftButton, {}, centre);
             QTest::mouseMove(&w, centre + QPoint(90, 0));
             QTest::mouseRelease(&w, Qt::LeftButton, {}, centre + QPoint(90, 0));
         }},
        {"wheel",
         [&](QWidget& w) {
             const QPointF at(centre);
             QWheelEvent wheel(at, at, {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(&w, &wheel);
         }},
    };
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.input(*window_);
        QApplication::processEvents();
        EXPECT_TRUE(window_->isVisible());
    }
    QTest::keyClick(window_.get(), Qt::Key_Q);
    EXPECT_FALSE(window_->isVisible()) << "still ends on a key afterwards";
}

TEST_F(SaverWindow, AWrongPasswordKeepsItRunningWithTheCursorHiddenAndTheKeysGrabbed) {
    Show(PasswordVerdict::Wrong, 1);
    // No prompt opens before the saver holds the keys and the pointer.
    ASSERT_TRUE(QTest::qWaitFor(KeyboardGrabbedElsewhere));
    QTest::keyClick(window_.get(), Qt::Key_Space);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(OverrideShape(), Qt::BlankCursor);
    EXPECT_TRUE(KeyboardGrabbedElsewhere());
    platform_.verdict = PasswordVerdict::Right;
    QTest::keyClick(window_.get(), Qt::Key_Space);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(OverrideShape(), Qt::ArrowCursor);
}

TEST_F(SaverWindow, ABoxOverTheSaverHasTheKeysAndTheCursorWhileItIsUp) {
    Show();
    ASSERT_TRUE(QTest::qWaitFor(KeyboardGrabbedElsewhere));
    bool checked = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        // The saver's grab reports the keys to the program's focused window, and to no other program.
        EXPECT_TRUE(QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }));
        EXPECT_TRUE(KeyboardGrabbedElsewhere());
        EXPECT_EQ(OverrideShape(), Qt::ArrowCursor);
        checked = true;
        QTest::keyClick(box, Qt::Key_Return);
    });
    const SimulatedClock clock(LocalDateTime{2025, 6, 14, 7, 12, 30, 45, 0});
    QtPlatform(clock, {}).ShowError("A frame handler failed");
    EXPECT_TRUE(checked);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(KeyboardGrabbedElsewhere()) << "the saver still holds the keys";
    EXPECT_EQ(OverrideShape(), Qt::BlankCursor);
}

}  // namespace
}  // namespace orvalde
