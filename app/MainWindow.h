#pragma once

#include "app/Form1.h"
#include "render/GlyphBuilder.h"

#include <QTimer>
#include <QWidget>

class QLabel;

namespace orvalde {

class ViewerWindow;

// The main window "Form1": the still picture ImageConfig at the top-left, and over it the clock's
// viewer, hidden until start-up reveals it. Frames run back to back from the event loop.
class MainWindow : public QWidget {
public:
    MainWindow(Platform& platform, SecondTimer& secondTimer);
    // Shutdown runs before any component is freed.
    ~MainWindow() override;

    TForm1& Form() { return form_; }
    ViewerWindow& Viewer() { return *viewer_; }

    // Runs start-up; an error ends it there and is shown in an error box, after which the program goes on.
    void Start();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowViewer();
    void ReportFramesIfAsked();
    void Frame();
    void Resized();

    Platform& platform_;
    OutlineGlyphSource glyphs_;
    TForm1 form_;
    QLabel* imageConfig_ = nullptr;
    ViewerWindow* viewer_ = nullptr;
    QWidget* viewerContainer_ = nullptr;
    QTimer frames_;
    double progressSeconds_ = 0.0;  // the last frame's, for the benchmark's report
};

}  // namespace orvalde
