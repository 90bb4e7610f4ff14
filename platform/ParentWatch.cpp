#include "platform/ParentWatch.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

namespace orvalde {

// Checked after the request: a parent that died before it left the process to a new parent already.
bool EndWithParent(pid_t parent) {
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) return false;
    return ::getppid() == parent;
}

}  // namespace orvalde
