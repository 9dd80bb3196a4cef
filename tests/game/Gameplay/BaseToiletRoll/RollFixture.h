#pragma once
// A level in code: a root with a fake level controller and a "Rolls" child holding the rolls.
// One physics step per frame, so contacts happen on the frame they are stepped.

#include "tests/game/Gameplay/BaseToiletRoll/RollTestKit.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace RollTesting {

class RollFixture : public ::testing::Test {
protected:
    Testing::TestWorld W{Engine::Time::FixedDeltaTime};
    FakeStaticData Data;
    Engine::SceneObject* Level = nullptr;
    FakeGameController* Game = nullptr;
    Gameplay::BaseToiletRoll::ToiletRollsController* Rolls = nullptr;

    void SetUp() override {
        Level = &W->CreateObject("Level 1");
        Game = &Level->AddComponent<FakeGameController>();
        Engine::SceneObject& rolls = Level->CreateChild("Rolls");
        Rolls = &rolls.AddComponent<Gameplay::BaseToiletRoll::ToiletRollsController>();
    }

    std::unique_ptr<RollRig> Add(RollSetup setup) { return MakeRoll(Rolls->GetObject(), Data, setup); }
    // Gathers the rolls and runs the first frame, which poses them at their rest points.
    void Begin() {
        Rolls->Construct(*Game);
        W.Step();
    }
    // Steps until done() holds, at most maxFrames; returns whether it held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 1000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            W.Step();
        }
        return done();
    }
};

}  // namespace RollTesting
