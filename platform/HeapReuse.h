#pragma once

namespace orvalde {

// Lets the C library keep up to 32 MiB of freed memory at the top of the heap instead of handing it back
// to the system at once. A software rasteriser builds each frame's work in a few megabytes that it frees
// when the frame is shown; given back every time, the next frame faults every page in again, which cost
// about a third of the CPU of a frame at full HD.
void KeepFreedHeapForReuse();

}  // namespace orvalde
