#pragma once

#include "app/MainWindow.h"
#include "app/ManualSecondTimer.h"
#include "platform/QtPlatform.h"
#include "platform/SystemClock.h"
#include "render/ViewerWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRect>

namespace orvalde {

// The main window in scene mode on a still clock, started and shown with its viewer exposed.
struct ShownMainWindow {
    explicit ShownMainWindow(QRect geometry) {
        platform.SetInteractive(false);
        window.Start();
        window.setGeometry(geometry);  // no window manager here: placed before it is shown
        window.show();
        QElapsedTimer waited;
        waited.start();
        while (!window.Viewer().isExposed() && waited.elapsed() < 5000) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        // A few frames, so the viewer shows the scene as it stands.
        for (int i = 0; i < 5; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    TGLCamera& Camera() { return *window.Form().Scene.Camera; }

    SimulatedClock clock{LocalDateTime{2025, 6, 14, 10, 8, 36, 0, 0}};
    QtPlatform platform{clock, {"/s"}};
    ManualSecondTimer timer;
    MainWindow window{platform, timer};
};

}  // namespace orvalde
