#pragma once

#include <cstdint>

namespace orvalde {

// What the last frame cost: its triangles and draw calls, and the seconds spent walking the tree (world
// matrices, geometry and materials looked up), handing the draws to OpenGL (before the GPU finishes them)
// and, for a frame shown in a window, presenting it (the GPU finishing and the buffer swap).
struct FrameStats {
    uint64_t triangles = 0;
    uint32_t drawCalls = 0;
    double walkSeconds = 0.0;
    double submitSeconds = 0.0;
    double presentSeconds = 0.0;
};

}  // namespace orvalde
