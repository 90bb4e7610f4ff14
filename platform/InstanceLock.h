#pragma once

#include <memory>
#include <string>

namespace orvalde {

// A lock that keeps a second instance from running; held while the object lives, and released by
// the system however the process ends.
class InstanceLock {
public:
    virtual ~InstanceLock() = default;
};

// What came of asking for the lock: held, held by another process, or not to be had, and why.
struct InstanceLockAttempt {
    std::unique_ptr<InstanceLock> lock;
    bool heldElsewhere = false;
    std::string failure;
};

// An exclusive flock on a file of that name in the user's runtime folder ($XDG_RUNTIME_DIR), else in
// a folder of the user's own state folder ($XDG_STATE_HOME, by default ~/.local/state), where no other
// user can plant anything.
InstanceLockAttempt TakeFileInstanceLock(const std::string& name);

// The folder the lock files live in, made when missing; empty, with the reason, when no safe one can be had.
std::string InstanceLockFolder(std::string* failure = nullptr);

}  // namespace orvalde
