// The one-second update in steady state: its cost, and the heap allocations it makes (none expected).
#include "motion/HandPlacement.h"
#include "scene/DialRings.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Every allocation of this executable passes here, so a benchmark can count its own.
std::atomic<long long> gAllocations{0};

}  // namespace

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
    const long long before = gAllocations.load();
    for (auto _ : state) {
        started.Tick();
        benchmark::DoNotOptimize(started.date);
    }
    const long long allocations = gAllocations.load() - before;
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SteadySecondTick);

// For contrast: every tick crosses midnight, so the day and moon-age texts are replaced (geometry is rebuilt later, at draw).
void BM_DateChangingSecondTick(benchmark::State& state) {
    StartedClock started;
    const long long before = gAllocations.load();
    bool nextDay = false;
    for (auto _ : state) {
        nextDay = !nextDay;
        started.clock.now.day = nextDay ? 15 : 14;
        started.Tick();
        benchmark::DoNotOptimize(started.date);
    }
    const long long allocations = gAllocations.load() - before;
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DateChangingSecondTick);

}  // namespace
}  // namespace orvalde
