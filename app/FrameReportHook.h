#pragma once

#include <functional>

namespace orvalde {

class RunningClock;
class ViewerWindow;

// Opt-in for the start-up benchmark (ORVALDE_REPORT_FIRST_FRAME): times every frame of the clock in the
// viewer, finishes each before it counts, and calls done once the asked-for frames have run. Without
// the opt-in nothing is timed.
void ReportFramesIfAsked(RunningClock& clock, ViewerWindow& viewer, std::function<void()> done);

}  // namespace orvalde
