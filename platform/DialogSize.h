#pragma once

class QSize;
class QWidget;

namespace orvalde {

// Gives a dialog its size. The user may stretch it where a window manager lets them; on Wayland its
// size is fixed, which a tiling compositor (sway) reads as a window to float rather than stretch over
// the whole output with the controls left in a corner.
void SizeDialogForTheDesktop(QWidget& dialog, const QSize& size);

}  // namespace orvalde
