// The frame loop's own cost: hooked components per frame, and object churn.

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner final : public Engine::Component {
public:
    void Update() override { _angle += 1.0f; }
    float _angle = 0.0f;
};

// One frame with N objects, each with a component that has an every-frame hook.
void BM_FrameWithHookedComponents(benchmark::State& state) {
    Engine::World world;
    world.CreateScene("Bench");
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        world.CreateObject("Spinner").AddComponent<Spinner>();
    }
    world.Step(1.0f / 60.0f);  // Start hooks
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
    // Seconds per hooked component per frame (printed with an SI prefix, e.g. 5.2n).
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithHookedComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Creating N objects with a component, destroying them all, and the frame that removes them.
void BM_CreateAndDestroyObjects(benchmark::State& state) {
    Engine::World world;
    world.CreateScene("Bench");
    const auto n = static_cast<int>(state.range(0));
    std::vector<Engine::SceneObject*> objects;
    objects.reserve(static_cast<std::size_t>(n));
    for (auto _ : state) {
        objects.clear();
        for (int i = 0; i < n; ++i) {
            Engine::SceneObject& o = world.CreateObject("Churn");
            o.AddComponent<Spinner>();
            objects.push_back(&o);
        }
        for (Engine::SceneObject* o : objects) {
            world.Destroy(*o);
        }
        world.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_CreateAndDestroyObjects)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
