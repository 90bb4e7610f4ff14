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

// An exclusive flock on a file of that name in the user's runtime folder ($XDG_RUNTIME_DIR, else
// a private per-user folder under /tmp); none when another process holds it or it cannot be taken.
std::unique_ptr<InstanceLock> TakeFileInstanceLock(const std::string& name);

// The folder the lock files live in; empty when no safe one can be had.
std::string InstanceLockFolder();

}  // namespace orvalde
