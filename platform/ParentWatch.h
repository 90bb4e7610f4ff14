#pragma once

#include <sys/types.h>

namespace orvalde {

// The process ends with the one that started it: the kernel kills it when that one dies. False when the
// parent, named by its id, is gone already (or the kernel refuses), and the process should end now.
bool EndWithParent(pid_t parent);

}  // namespace orvalde
