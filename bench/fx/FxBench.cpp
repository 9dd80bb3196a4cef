// The camera fit runs in every late frame for each fitted view that is on: one fit of the table
// at a tall phone's aspect (goal: well under a microsecond of a 16 ms frame).

#include "engine/fx/CameraFit.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FitTheTable(benchmark::State& state) {
    const Engine::Quat rotation = Engine::EulerToQuat({56.0f, 0.0f, 0.0f});
    const Engine::FitArea area{{0.03f, 0.04f}, {0.97f, 0.86f}};
    float aspect = 1080.0f / 2340.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(aspect);
        auto position = Engine::FitCameraPosition(rotation, 52.0f, aspect, {-4.5f, -0.5f, -6.5f},
                                                  {4.5f, 1.0f, 6.5f}, area);
        benchmark::DoNotOptimize(position);
    }
}
BENCHMARK(BM_FitTheTable);

}  // namespace
BENCHMARK_MAIN();
