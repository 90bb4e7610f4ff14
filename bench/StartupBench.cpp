// What start-up spends on the scene itself: the stored layout, and the dial rings added to it.
#include "motion/Calendar.h"
#include "scene/DialRings.h"
#include "scene/StaticLayout.h"

#include <benchmark/benchmark.h>

namespace orvalde {
namespace {

void BM_StaticLayout(benchmark::State& state) {
    for (auto _ : state) {
        TGLScene scene;
        TGLMaterialLibrary library;
        benchmark::DoNotOptimize(BuildStaticLayout(scene, library, {}));
    }
}
BENCHMARK(BM_StaticLayout);

void BM_StaticLayoutWithDialRings(benchmark::State& state) {
    for (auto _ : state) {
        TGLScene scene;
        TGLMaterialLibrary library;
        const StaticScene s = BuildStaticLayout(scene, library, {});
        benchmark::DoNotOptimize(BuildDialRings(s, library, 14));
    }
}
BENCHMARK(BM_StaticLayoutWithDialRings);

}  // namespace
}  // namespace orvalde
