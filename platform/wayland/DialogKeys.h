#pragma once

class QDialog;

namespace orvalde {

// Runs a dialog over the full-screen saver on a Wayland compositor until it is answered. A compositor
// may leave the keyboard focus with the full-screen window under a dialog (sway gives it to no window
// opened over one), so keys typed on any other window of the program go to the dialog meanwhile. Not
// modal: Qt would drop the keys of the windows a modal dialog blocks.
int ExecTakingEveryKey(QDialog& dialog);

}  // namespace orvalde
