#pragma once

namespace orvalde {

// Seconds from the moment the kernel created this process (its fork, before the program was loaded)
// until now. The kernel keeps that moment only to whole clock ticks (1/100 s on Linux), so the result
// reads up to one tick long. Negative when the start time cannot be read.
double SecondsSinceProcessStart();

}  // namespace orvalde
