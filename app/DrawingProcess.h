#pragma once

#include "app/DrawingLines.h"
#include "app/RestartLimit.h"

#include <QElapsedTimer>
#include <QObject>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QProcess;

namespace orvalde {

// The locker's side of the process that draws the clock: the same program, started with
// --draw-for-locker, drawing into the locker's window. It is told the window and handed the pointer's
// drags and wheel turns, never a key. When it ends for any reason it is started again, at most
// RestartLimit's 3 times a minute; after that the screen stays black, said once on standard error.
// It ends with the saver.
class DrawingProcess : public QObject {
public:
    // Starts the first process at once: it checks OpenGL while the locker makes its window.
    DrawingProcess();
    ~DrawingProcess() override;
    DrawingProcess(const DrawingProcess&) = delete;
    DrawingProcess& operator=(const DrawingProcess&) = delete;

    // Waits until the process says whether OpenGL 3.3 is there: why not, when it is not. A process that
    // ends or keeps silent counts as having it: the lock comes first, and a black one is a lock too.
    std::optional<std::string> WaitForOpenGl();
    // The window to draw into, told to the running process and to each one started after it. Another
    // window (the old one was destroyed) ends the running process and starts one for it, uncounted.
    void DrawInto(std::uint32_t window);
    // Pointer input for the clock; dropped while the process does not keep up.
    void Send(const LockerLine& line);
    // Ends the process and starts none again.
    void End();

    // What the process asks the locker to show, once the event that brought it is done with.
    std::function<void(const BoxToShow& box)> OnBox;
    // A benchmark's frames are done.
    std::function<void()> OnFramesReported;

private:
    void Start();
    void Ended(QProcess* process);
    void Read();
    void ShowBoxes();

    std::unique_ptr<QProcess> process_;
    LineCutter lines_;
    std::optional<DrawingLine> openGlAnswer_;
    std::uint32_t window_ = 0;
    RestartLimit restarts_;
    QElapsedTimer clock_;
    bool ending_ = false;
    bool toldGivingUp_ = false;
    std::deque<BoxToShow> boxes_;
    bool showingBox_ = false;
};

}  // namespace orvalde
