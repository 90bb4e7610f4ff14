#include "platform/SaverWindowSystem.h"

#include "platform/wayland/WaylandSession.h"
#include "platform/wayland/WaylandWindowSystem.h"
#include "platform/x11/X11WindowSystem.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

namespace orvalde {

void SaverWindowSystem::TerminateApplication(int exitStatus, const std::string& reason) {
    ending_ = true;
    exitStatus_ = exitStatus;
    if (!reason.empty()) std::fprintf(stderr, "orvalde: %s\n", reason.c_str());
    // Before the message loop the program simply does not enter it; a request queued for the loop
    // would be taken by the first modal box of start-up instead, and lost.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(exitStatus);
}

std::unique_ptr<SaverWindowSystem> MakeSaverWindowSystem(UnpaintedWindow& window, bool viewerCoversIt) {
    if (OnWayland()) return std::make_unique<WaylandWindowSystem>(window, viewerCoversIt);
    // Every other platform Qt runs on here (offscreen, for the modes that show nothing) takes the X11
    // path, whose Qt calls do nothing harmful there.
    return std::make_unique<X11WindowSystem>(window, viewerCoversIt);
}

}  // namespace orvalde
