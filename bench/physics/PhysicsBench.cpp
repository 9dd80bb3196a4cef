// The cost of one physics step in a busy level: 200 kinematic trigger volumes (rolls while they
// play) moved by their transforms every step, crossing each other and 50 dynamic crates resting on
// a table. Goal: a step in at most 1 ms.

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

class StayCounter final : public Engine::Component {
public:
    void OnTriggerStay(Engine::Collider&) override { ++Stays; }
    long Stays = 0;
};

struct Level {
    Engine::World World;
    std::vector<Engine::SceneObject*> Rolls;
    std::vector<Engine::Vec3> Homes;
    std::vector<StayCounter*> Counters;

    explicit Level(bool withRolls) {
        Engine::Log::SetLevel(Engine::LogLevel::Warn);
        World.CreateScene("Bench");
        Engine::SceneObject& table = World.CreateObject("Table");
        table.GetTransform().SetPosition({0, -0.5f, 0});
        table.AddComponent<Engine::BoxCollider>().SetSize({40, 1, 40});
        for (int i = 0; i < 50; ++i) {
            Engine::SceneObject& crate = World.CreateObject("Crate");
            crate.GetTransform().SetPosition(
                {static_cast<float>(i % 10) * 2.0f - 9.0f, 0.5f, static_cast<float>(i / 10) * 2.0f - 4.0f});
            crate.AddComponent<Engine::BoxCollider>();
            crate.AddComponent<Engine::RigidBody>();
        }
        if (withRolls) {
            for (int i = 0; i < 200; ++i) {
                Engine::SceneObject& roll = World.CreateObject("Roll");
                const Engine::Vec3 home(static_cast<float>(i % 20) - 9.5f, 0.5f,
                                        static_cast<float>(i / 20) - 5.0f);
                roll.GetTransform().SetPosition(home);
                roll.AddComponent<Engine::RigidBody>().SetIsKinematic(true);
                auto& cylinder = roll.AddComponent<Engine::CylinderCollider>();
                cylinder.SetDirection(0);
                cylinder.SetRadius(0.4f);
                cylinder.SetHeight(0.8f);
                cylinder.SetIsTrigger(true);
                Counters.push_back(&roll.AddComponent<StayCounter>());
                Rolls.push_back(&roll);
                Homes.push_back(home);
            }
        }
        // Let the crates settle first, as they would on a level that has been running.
        for (int i = 0; i < 100; ++i) {
            World.Step(Engine::Time::FixedDeltaTime);
        }
    }

    // Each roll sways along its row, so neighbours cross in and out of each other.
    void MoveRolls(int step) {
        for (std::size_t i = 0; i < Rolls.size(); ++i) {
            const float phase = static_cast<float>(step) * 0.05f + static_cast<float>(i) * 0.7f;
            Rolls[i]->GetTransform().SetPosition(Homes[i] + Engine::Vec3(0.6f * std::sin(phase), 0, 0));
        }
    }
};

void BM_PhysicsStep_200MovingTriggers_50Bodies(benchmark::State& state) {
    Level level(true);
    auto& physics = Engine::PhysicsWorld::Of(level.World);
    int step = 0;
    for (auto _ : state) {
        level.MoveRolls(step++);
        physics.Simulate(Engine::Time::FixedDeltaTime);
    }
    long stays = 0;
    for (auto* c : level.Counters) {
        stays += c->Stays;
    }
    state.counters["stays_per_step"] = static_cast<double>(stays) / static_cast<double>(step);
}
BENCHMARK(BM_PhysicsStep_200MovingTriggers_50Bodies)->Unit(benchmark::kMicrosecond);

// The same level as the frame loop runs it: one World::Step of 0.02 s.
void BM_Frame_200MovingTriggers_50Bodies(benchmark::State& state) {
    Level level(true);
    int step = 0;
    for (auto _ : state) {
        level.MoveRolls(step++);
        level.World.Step(Engine::Time::FixedDeltaTime);
    }
}
BENCHMARK(BM_Frame_200MovingTriggers_50Bodies)->Unit(benchmark::kMicrosecond);

// A tap's ray cast through the same level.
void BM_Raycast_250Colliders(benchmark::State& state) {
    Level level(true);
    auto& physics = Engine::PhysicsWorld::Of(level.World);
    float x = -9.0f;
    for (auto _ : state) {
        auto hit = physics.Raycast({{x, 10, 0.1f}, {0, -1, 0}});
        benchmark::DoNotOptimize(hit);
        x = x > 9.0f ? -9.0f : x + 0.37f;
    }
}
BENCHMARK(BM_Raycast_250Colliders)->Unit(benchmark::kMicrosecond);

// What it costs a step that a finished roll turns from a kinematic trigger into a solid dynamic
// body, as the game does when it throws the roll: the trigger's Bullet object leaves and the body
// is built again with the cylinder in its compound. Timed: the step that applies the switch, with
// the 200 rolls of the level at rest (nothing else moves). BM_PhysicsStep_200RestingTriggers is
// the same step with no switch; the difference is the switch. Untimed: the roll put back.
void SwitchStep(benchmark::State& state, bool doSwitch) {
    Level level(true);
    auto& physics = Engine::PhysicsWorld::Of(level.World);
    std::size_t next = 0;
    for (auto _ : state) {
        Engine::SceneObject& roll = *level.Rolls[next];
        if (doSwitch) {
            roll.GetComponent<Engine::CylinderCollider>()->SetIsTrigger(false);
            roll.GetComponent<Engine::RigidBody>()->SetIsKinematic(false);
        }
        physics.Simulate(Engine::Time::FixedDeltaTime);
        if (doSwitch) {
            state.PauseTiming();
            roll.GetComponent<Engine::CylinderCollider>()->SetIsTrigger(true);
            roll.GetComponent<Engine::RigidBody>()->SetIsKinematic(true);
            roll.GetTransform().SetPosition(level.Homes[next]);
            roll.GetTransform().SetRotation(Engine::Quat(1, 0, 0, 0));
            physics.Simulate(Engine::Time::FixedDeltaTime);
            state.ResumeTiming();
        }
        next = (next + 1) % level.Rolls.size();
    }
}
void BM_PhysicsStep_FinishedRollSwitch(benchmark::State& state) {
    SwitchStep(state, true);
}
BENCHMARK(BM_PhysicsStep_FinishedRollSwitch)->Unit(benchmark::kMicrosecond);
void BM_PhysicsStep_200RestingTriggers(benchmark::State& state) {
    SwitchStep(state, false);
}
BENCHMARK(BM_PhysicsStep_200RestingTriggers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
