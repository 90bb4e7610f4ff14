#include "app/ViewerInput.h"

#include "app/ErrorReport.h"
#include "render/ViewerWindow.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

namespace orvalde {

namespace {

// Positions are in the viewer's own pixels; under scaling they may fall between two.
int Pixel(double position) { return static_cast<int>(std::floor(position)); }

}  // namespace

TShiftState ShiftStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= ssShift;
    if (modifiers & Qt::AltModifier) shift |= ssAlt;
    if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
    if (buttons & Qt::LeftButton) shift |= ssLeft;
    if (buttons & Qt::RightButton) shift |= ssRight;
    if (buttons & Qt::MiddleButton) shift |= ssMiddle;
    return shift;
}

std::optional<TMouseButton> MouseButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return mbLeft;
        case Qt::RightButton: return mbRight;
        case Qt::MiddleButton: return mbMiddle;
        default: return std::nullopt;
    }
}

void ConnectViewerInput(ViewerWindow& viewer, TForm1& form, Platform& platform) {
    viewer.MousePressed = [&form, &platform](const QMouseEvent& event) {
        const std::optional<TMouseButton> button = MouseButtonOf(event.button());
        if (!button) return;
        ReportingErrors(platform, [&] {
            form.GLSceneViewer1MouseDown(*button, ShiftStateOf(event.buttons(), event.modifiers()),
                                         Pixel(event.position().x()), Pixel(event.position().y()));
        });
    };
    viewer.MouseMoved = [&form, &platform](const QMouseEvent& event) {
        ReportingErrors(platform, [&] {
            form.GLSceneViewer1MouseMove(ShiftStateOf(event.buttons(), event.modifiers()),
                                         Pixel(event.position().x()), Pixel(event.position().y()));
        });
    };
    viewer.WheelTurned = [&form, &platform](const QWheelEvent& event) {
        ReportingErrors(platform, [&] { SendWheel(event, form); });
    };
}

void SendWheel(const QWheelEvent& event, TForm1& form) {
    const int delta = event.angleDelta().y();
    if (delta == 0) return;  // a sideways turn is no zoom
    form.FormMouseWheel(ShiftStateOf(event.buttons(), event.modifiers()), delta);
}

}  // namespace orvalde
