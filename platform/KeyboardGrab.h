#pragma once

class QWidget;

namespace orvalde {

// Sends every key press of the display to widget's window. The X server grants the grab only to a
// window on screen, so it is asked again until granted, while the widget is shown and still the grabber.
void GrabKeyboardWhenShown(QWidget& widget);

}  // namespace orvalde
