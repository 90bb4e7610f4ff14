#include "platform/HeapReuse.h"

#include <malloc.h>

namespace orvalde {

void KeepFreedHeapForReuse() {
    constexpr int kKeptBytes = 32 << 20;
    // Also fixes the size from which blocks get their own mapping at its default, 128 KiB: those are
    // given back whole when freed, so the process does not keep large pictures it has done with.
    mallopt(M_TRIM_THRESHOLD, kKeptBytes);
}

}  // namespace orvalde
