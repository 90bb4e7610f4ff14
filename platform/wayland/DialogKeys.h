#pragma once

#include <memory>

class QDialog;
class QObject;

namespace orvalde {

// Until the returned object is destroyed, keys typed on any other window of the program go to the
// dialog, which is not modal meanwhile: Qt would drop the keys of the windows a modal dialog blocks. A
// Wayland compositor may leave the keyboard focus with the full-screen window under a dialog (sway gives
// it to no window opened over one).
std::unique_ptr<QObject> TakeEveryKey(QDialog& dialog);

}  // namespace orvalde
