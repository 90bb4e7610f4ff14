#pragma once

namespace orvalde {

// The names the stored layout gives its materials and its typeface, by which every part asks for them.
inline constexpr const char* kMainColor = "MainColor";    // the bronze of every clock part
inline constexpr const char* kHandColor = "LStrelki";     // the brighter bronze of the hands and date texts
inline constexpr const char* kBackgroundColor = "MyFonColor";
inline constexpr const char* kClockFont = "Jokerman";

}  // namespace orvalde
