#pragma once

#include "app/Form1.h"

#include <Qt>

#include <optional>

class QWheelEvent;

namespace orvalde {

class ViewerWindow;

// The held buttons and modifier keys of a Qt event as the form's handlers receive them.
TShiftState ShiftStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
// The form's name for a pressed button; none for buttons beyond left, right and middle.
std::optional<TMouseButton> MouseButtonOf(Qt::MouseButton button);

// Sends the viewer's presses, moves and wheel turns to the form's handlers, in the viewer's own pixels.
// An error leaving a handler is shown in an error box.
void ConnectViewerInput(ViewerWindow& viewer, TForm1& form, Platform& platform);

// Sends a vertical wheel turn to FormMouseWheel: 120 per notch, positive away from the user.
void SendWheel(const QWheelEvent& event, TForm1& form);

}  // namespace orvalde
