#pragma once

#include <string>
#include <vector>

namespace orvalde {

class QtPlatform;

// Whether the program runs as the locker: /s in scene mode, full screen, on an X server, where the saver
// can hold the keys and pointer.
bool RunsAsLocker(const std::vector<std::string>& arguments);

// The locker: the single-instance lock, the full-screen window and its covers kept on top, the keys and
// the pointer held, the close request, the prompt and PAM; no GL driver, mesh or font of the clock. The
// clock is drawn into its window by a process of its own (app/DrawingProcess), so no crash of the
// drawing opens the saver. Returns the exit status; 0 at once when stopped (SIGTERM, SIGINT) before the
// saver shows.
int RunLocker(QtPlatform& platform, const bool& stopped);

}  // namespace orvalde
