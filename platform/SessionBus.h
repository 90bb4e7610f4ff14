#pragma once

namespace orvalde {

// Where no D-Bus session bus is known (a screen-saver daemon starts its hacks with a clean
// environment), Qt's accessibility bridge would have D-Bus start one for the display, and that bus
// outlives the program. Points the bridge at no bus then; call before the application object is made.
void StartNoSessionBus();

}  // namespace orvalde
