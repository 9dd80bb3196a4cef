// The tool kit's per-frame work, headless:
//
//   BM_PointerArrows1000Targets   one late update of the pointer arrows with 1,000 targets, half
//                                 inside the view (always shown) and half outside, every icon shown
//
// The icons' own glide is not part of it: each icon moves itself in its own late hook.

#include "MyTools/PointerArrow/BasePointerArrow/PointerArrowController.h"
#include "MyTools/PointerArrow/BasePointerArrow/PointerIcon.h"
#include "MyTools/PointerArrow/Example/PointerArrowTarget.h"
#include "engine/assets/Template.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using MyTools::PointerArrow::BasePointerArrow::PointerArrowController;
using MyTools::PointerArrow::BasePointerArrow::PointerIcon;
using MyTools::PointerArrow::BasePointerArrow::Interface::ITargetPointerArrow;
using MyTools::PointerArrow::Example::PointerArrowTarget;

// Everything up to the timed loop is set-up: a world with a camera, a canvas, an icon template and
// the targets, stepped until the arrows are running.
void BM_PointerArrows1000Targets(benchmark::State& state) {
    constexpr int Targets = 1000;
    Engine::World world;
    world.Components().Register<PointerIcon>("PointerIcon");
    Engine::Screen::Of(world);
    Engine::Camera& camera = world.CreateObject("Camera").AddComponent<Engine::Camera>();
    camera.SetIsMain(true);
    Engine::Canvas& canvas = world.CreateObject("Canvas").AddComponent<Engine::Canvas>();
    auto prototype = Engine::World::CreateDetached("Icon");
    prototype->AddComponent<PointerIcon>();
    std::vector<std::unique_ptr<Engine::SceneObject>> roots;
    // A unique_ptr can't be copied out of an initialiser list, so the prototype is moved into the
    // vector; the template then takes the vector, and prototype is null from here on.
    roots.push_back(std::move(prototype));
    auto icon = std::make_shared<Engine::Template>("Icon.prefab", std::move(roots));

    Engine::SceneObject& player = world.CreateObject("Player");
    player.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    auto& arrows = world.CreateObject("Arrows").AddComponent<PointerArrowController>();
    arrows.SetPointerArrowPrefab(icon);
    arrows.SetCanvas(&canvas);
    arrows.SetIsAlwaysShow(true);

    // The fixed seed puts the targets in the same places on every run, so timings can be compared.
    Engine::Random random(7);
    std::vector<Engine::Ref<ITargetPointerArrow>> targets;
    for (int i = 0; i < Targets; ++i) {
        Engine::SceneObject& o = world.CreateObject("Target");
        const float spread = i % 2 == 0 ? 3.0f : 60.0f;  // even ones inside the view, odd ones outside
        // Depth runs from 11 to 30, so each target lies beyond the player's z of 10.
        o.GetTransform().SetPosition({random.Range(-spread, spread), random.Range(-spread, spread),
                                      10.0f + random.Range(1.0f, 20.0f)});
        targets.emplace_back(&o.AddComponent<PointerArrowTarget>());
    }
    arrows.WarmUp(Targets);
    arrows.Init(targets, &player);
    arrows.Activate(true);
    // 40 steps of 1/60 s are about 0.67 s of game time, spent before the clock starts.
    for (int i = 0; i < 40; ++i) {
        world.Step(1.0f / 60.0f);
    }
    // The size is compared first, so front() is never called on an empty list. Only the first
    // target's icon is checked.
    if (arrows.Targets().size() != static_cast<std::size_t>(Targets) ||
        !arrows.Targets().front().PointerIcon->IsShow()) {
        throw std::logic_error("the pointer arrows did not set up");
    }
    // The controller is called directly, without a world step, so nothing else in the world is
    // updated between iterations.
    for (auto _ : state) {
        arrows.LateUpdate();
    }
    // The time reported is for the whole pass: 50 us would mean 50 ns per target.
    state.counters["targets"] = Targets;
}
BENCHMARK(BM_PointerArrows1000Targets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
