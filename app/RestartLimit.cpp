#include "app/RestartLimit.h"

namespace orvalde {

bool RestartLimit::Allow(double nowSeconds) {
    while (!restarts_.empty() && nowSeconds - restarts_.front() >= kWindowSeconds) restarts_.pop_front();
    if (static_cast<int>(restarts_.size()) >= kRestarts) return false;
    restarts_.push_back(nowSeconds);
    return true;
}

}  // namespace orvalde
