#pragma once

namespace orvalde {

// The button a mouse press names.
enum TMouseButton { mbLeft, mbRight, mbMiddle };

// The mouse buttons and modifier keys held while a mouse event happens, as a set of flags.
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1u << 0;
inline constexpr TShiftState ssAlt = 1u << 1;
inline constexpr TShiftState ssCtrl = 1u << 2;
inline constexpr TShiftState ssLeft = 1u << 3;
inline constexpr TShiftState ssRight = 1u << 4;
inline constexpr TShiftState ssMiddle = 1u << 5;

}  // namespace orvalde
