#pragma once

#include <deque>

namespace orvalde {

// How often the drawing process is started again after it ended: at most 3 times within any minute, so
// a drawing that cannot live is given up rather than started without end.
class RestartLimit {
public:
    static constexpr int kRestarts = 3;
    static constexpr double kWindowSeconds = 60.0;

    // Whether a restart may be made now (seconds of a steady clock); counted when it may.
    bool Allow(double nowSeconds);

private:
    std::deque<double> restarts_;
};

}  // namespace orvalde
