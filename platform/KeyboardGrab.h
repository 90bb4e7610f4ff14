#pragma once

class QDialog;
class QWidget;

namespace orvalde {

// Sends every key press of the display to widget's window. The X server grants the grab only to a
// window on screen, so it is asked again until granted, while the widget is shown and still the grabber.
void GrabKeyboardWhenShown(QWidget& widget);

// Runs a modal dialog with the keys and a visible cursor its own while it is up, so that it can be
// answered over a screen saver that holds both; afterwards whoever held the keys gets them back.
int ExecOverKeyboardGrab(QDialog& dialog);

}  // namespace orvalde
