// The one-second update in steady state: its cost, and the heap allocations it makes (none expected).
#include "AllocationCount.h"
#include "motion/HandPlacement.h"
#include "scene/DialRings.h"

#include <benchmark/benchmark.h>

namespace orvalde {
namespace {

class FixedClock : public Clock {
public:
    LocalDateTime now{2025, 6, 14, 7, 9, 0, 0, 0};
    LocalDateTime Now() const override { return now; }
    double MonotonicSeconds() const override { return 0; }
};

// The clock as start-up leaves it, after its first tick.
struct StartedClock {
    TGLScene scene;
    TGLMaterialLibrary library;
    StaticScene s = BuildStaticLayout(scene, library, {});
    FixedClock clock;
    TClockDate date;
    TGLSpaceText* moonAgeLabel = nullptr;

    StartedClock() {
        RefreshClockDate(date, clock);
        PlaceHands(s, date, clock);
        moonAgeLabel = BuildDialRings(s, library, date.day);
        Tick();
    }
    void Tick() { OnSecondTick(s, moonAgeLabel, date, clock); }
};

void BM_SteadySecondTick(benchmark::State& state) {
    StartedClock started;
    const long long before = AllocationsSoFar();
    for (auto _ : state) {
        started.Tick();
        benchmark::DoNotOptimize(started.date);
    }
    const long long allocations = AllocationsSoFar() - before;
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SteadySecondTick);

// For contrast: every tick crosses midnight, so the day and moon-age texts are replaced (geometry is rebuilt later, at draw).
void BM_DateChangingSecondTick(benchmark::State& state) {
    StartedClock started;
    const long long before = AllocationsSoFar();
    bool nextDay = false;
    for (auto _ : state) {
        nextDay = !nextDay;
        started.clock.now.day = nextDay ? 15 : 14;
        started.Tick();
        benchmark::DoNotOptimize(started.date);
    }
    const long long allocations = AllocationsSoFar() - before;
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DateChangingSecondTick);

}  // namespace
}  // namespace orvalde
