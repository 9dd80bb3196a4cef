// The tween pass: advancing 10,000 running tweens by one frame (goal: at most 50 ns per tween),
// making 10,000 three-step sequences, and the same plain float workload on tweeny for comparison.

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

#include <benchmark/benchmark.h>

#include <vector>

#if UNROLL_HAVE_TWEENY
#include <tweeny.h>
#endif

namespace {

using namespace Engine;
using namespace Engine::Tween;

constexpr float Frame = 1.0f / 60.0f;
// Long enough that no tween ends while it is measured.
constexpr float LongDuration = 1.0e6f;

void PerTween(benchmark::State& state, int n) {
    state.counters["per_tween"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One tween pass over N running world-position tweens of N root objects.
void BM_AdvancePositionTweens(benchmark::State& state) {
    World world;
    world.CreateScene("Bench");
    auto& tweens = TweenSystem::Of(world);
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& o = world.CreateObject("Mover");
        tweens.Move(o.GetTransform(), Vec3(static_cast<float>(i), 1.0f, 2.0f), LongDuration);
    }
    tweens.Advance(Frame, Frame);  // every tween reads its start
    for (auto _ : state) {
        tweens.Advance(Frame, Frame);
    }
    PerTween(state, n);
}
BENCHMARK(BM_AdvancePositionTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The plain float workload: N floats of an array, each eased from 0 to 1 (out-quad) through a
// getter and a setter.
void BM_AdvanceFloatTweens(benchmark::State& state) {
    World world;
    auto& tweens = TweenSystem::Of(world);
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        float* v = &values[i];
        tweens.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, LongDuration);
    }
    tweens.Advance(Frame, Frame);
    for (auto _ : state) {
        tweens.Advance(Frame, Frame);
        benchmark::DoNotOptimize(values.data());
    }
    PerTween(state, static_cast<int>(n));
}
BENCHMARK(BM_AdvanceFloatTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

#if UNROLL_HAVE_TWEENY
// The same float workload on tweeny: N tweens stepped by one frame (in milliseconds, tweeny's
// unit), each writing its value to the array.
void BM_TweenyAdvanceFloatTweens(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(n, 0.0f);
    std::vector<tweeny::tween<float>> list;
    list.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        list.push_back(tweeny::from(0.0f).to(1.0f).during(1000000000u).via(tweeny::easing::quadraticOut));
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i) {
            values[i] = list[i].step(16);
        }
        benchmark::DoNotOptimize(values.data());
    }
    PerTween(state, static_cast<int>(n));
}
BENCHMARK(BM_TweenyAdvanceFloatTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);
#endif

// Making N sequences of three appended tweens (move, rotate, scale) with a completion callback.
void BM_CreateThreeStepSequences(benchmark::State& state) {
    World world;
    world.CreateScene("Bench");
    auto& tweens = TweenSystem::Of(world);
    auto& transform = world.CreateObject("Target").GetTransform();
    const auto n = static_cast<int>(state.range(0));
    int completions = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            auto seq = tweens.Sequence();
            seq.Append(tweens.Move(transform, Vec3(1.0f), 0.5f));
            seq.Append(tweens.Rotate(transform, Vec3(0, 90, 0), 0.5f));
            seq.Append(tweens.Scale(transform, Vec3(2.0f), 0.5f));
            seq.OnComplete([&completions] { ++completions; });
        }
        state.PauseTiming();
        tweens.KillAll();
        tweens.Advance(Frame, Frame);  // frees them for the next round
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(completions);
    state.counters["per_sequence"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CreateThreeStepSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    Engine::Log::SetLevel(Engine::LogLevel::Warn);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
