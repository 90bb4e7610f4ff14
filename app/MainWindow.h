#pragma once

#include "app/RunningClock.h"
#include "host/LaunchSwitch.h"
#include "host/ScreenSaver.h"
#include "platform/SaverWindowSystem.h"
#include "platform/SecondTimer.h"
#include "platform/UnpaintedWindow.h"

#include <QWidget>

#include <memory>
#include <vector>

class QLabel;

namespace orvalde {

class ViewerWindow;

// The main window "Form1": the still picture ImageConfig at the top-left, and over it the clock's
// viewer, hidden until start-up reveals it; from then on frames run at the pace of the display. The
// screen-saver host ScreenSaver1 shapes it for the launch mode, through the window system's strategy.
class MainWindow : public UnpaintedWindow {
public:
    MainWindow(Platform& platform, SecondTimer& secondTimer);
    // Shutdown runs before any component is freed.
    ~MainWindow() override;

    TForm1& Form() { return clock_.Form(); }
    ViewerWindow& Viewer() { return *viewer_; }

    // Runs start-up; an error ends it there and is shown in an error box, after which the program goes on.
    void Start();
    // The host has told the program to end: the window is not shown and the message loop not entered.
    bool Ending() const { return windowSystem_->Ending(); }
    int ExitStatus() const { return windowSystem_->ExitStatus(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Wheel turns over the window's other controls zoom as well as those over the viewer.
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowViewer();
    void Resized();

    Platform& platform_;
    RunningClock clock_;
    TForm1& form_ = clock_.Form();
    QLabel* imageConfig_ = nullptr;
    ViewerWindow* viewer_ = nullptr;
    QWidget* viewerContainer_ = nullptr;
    // Shaping, covering, holding the keys and embedding. Only the clock's viewer covers the whole window:
    // without it the window shows its still picture.
    std::unique_ptr<SaverWindowSystem> windowSystem_ = MakeSaverWindowSystem(*this, IsSceneMode(platform_.Arguments()));

public:
    // Declared last: it is built once the window is, and freed first, releasing the single-instance lock.
    TScreenSaver ScreenSaver1{platform_, *windowSystem_};
};

}  // namespace orvalde
