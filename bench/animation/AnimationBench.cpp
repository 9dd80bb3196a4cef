// A level's worth of rolls: N animators, each with three curves (a position, a rotation and a
// component float on a child), advanced and written every frame. Goal: 200 animators in 0.5 ms.

#include "engine/animation/AnimationParsing.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace {

// Times World::Step while many animators play one shared looping clip. Strip supplies the float
// property that the third curve writes, and RollController parses the clip and its single state.
// The benchmark gives each animator a child tree whose names match the curve paths, starts it at
// its own offset, and takes one untimed step before the measured loop.
class Strip final : public Engine::Component {
public:
    float Length() const { return _length; }
    void SetLength(float v) { _length = v; }
    static void DescribeType(Engine::ComponentType<Strip>& type) {
        // The curve property "Strip.Length" joins the registered type name and this name, so a
        // change here needs the same change in the JSON.
        type.Animatable("Length", &Strip::Length, &Strip::SetLength);
    }

private:
    float _length = 0.0f;
};

// Curve paths are relative to the object that carries the animator, so Model and Model/Strip must
// match the children created in the benchmark.
std::shared_ptr<const Engine::AnimationController> RollController() {
    const auto json = nlohmann::json::parse(R"({
        "clips": [{"name": "Rolling", "length": 2.5, "frameRate": 30, "loop": true, "curves": [
            {"path": "Model", "property": "localPosition.z",
             "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 2}, {"time": 2.5, "value": 5}]},
            {"path": "Model", "property": "localEulerAngles.x",
             "keys": [{"time": 0, "value": 0, "interpolation": "tangent", "outTangent": 100},
                      {"time": 2.5, "value": 720, "inTangent": 100}]},
            {"path": "Model/Strip", "property": "Strip.Length",
             "keys": [{"time": 0, "value": 1}, {"time": 1.25, "value": 3}, {"time": 2.5, "value": 6}]}]}],
        "layers": [{"states": [{"name": "Rolling", "clip": "Rolling"}]}]})");
    return std::make_shared<const Engine::AnimationController>(
        Engine::ParseAnimationController(json, "bench"));
}

void BM_AnimatorsPerFrame(benchmark::State& state) {
    Engine::Log::SetLevel(Engine::LogLevel::Warn);
    Engine::World world;
    world.CreateScene("Bench");
    world.Components().Register<Strip>("Strip");
    const auto controller = RollController();
    const auto n = static_cast<int>(state.range(0));
    // For 200 animators the start offsets run from 0 to 199 / 200 = 0.995, so none reaches 1.
    for (int i = 0; i < n; ++i) {
        Engine::SceneObject& roll = world.CreateObject("Roll");
        Engine::SceneObject& model = roll.CreateChild("Model");
        model.CreateChild("Strip").AddComponent<Strip>();
        auto& animator = roll.AddComponent<Engine::Animator>();
        animator.SetController(controller);
        // Spread the rolls over the clip so the curve lookups do not all hit one segment.
        animator.Play(Engine::Animator::StringToHash("Rolling"), 0,
                      static_cast<float>(i) / static_cast<float>(n));
    }
    world.Step(1.0f / 60.0f);  // binds
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
    // Works out as elapsed time / (iterations * n): a frame of 500 us with 200 animators prints
    // 2.5 us each, which is the goal.
    state.counters["per_animator"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimatorsPerFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
