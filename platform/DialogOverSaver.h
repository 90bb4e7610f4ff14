#pragma once

class QDialog;

namespace orvalde {

// Runs a modal dialog with a visible cursor, so that it can be answered over a screen saver that hides
// the cursor; where the saver holds the keyboard, the hold reports the keys to it while it has the focus.
int ExecOverSaver(QDialog& dialog);

}  // namespace orvalde
