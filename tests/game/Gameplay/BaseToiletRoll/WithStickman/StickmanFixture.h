#pragma once
// A stick figure in code beside a rolls controller: the figure's root ("Stickman", with the
// trigger in front of it) faces the rolls, which run 5 units along +z into its hands; its model
// carries the grabbing hand and the carrying bone; its cabin stands 2.5 units behind it. The
// controllers are small stand-ins for the authored ones with the same names: "Roll" leads from
// "Idle" to the 39-frame "Grab_Roll", which ends in "Carry"; "Happy" ends it; the cabin opens on
// "Open". One physics step per frame.

#include "Gameplay/BaseToiletRoll/WithStickman/Stickman.h"
#include "Gameplay/BaseToiletRoll/WithStickman/ToiletRollStickman.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/tween/TweenSystem.h"
#include "tests/game/Gameplay/BaseToiletRoll/RollTestKit.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace StickmanTesting {

using Gameplay::BaseToiletRoll::WithStickman::Stickman;
using Gameplay::BaseToiletRoll::WithStickman::ToiletRollStickman;

inline std::shared_ptr<const Engine::AnimationController> Controller(const nlohmann::json& j) {
    return std::make_shared<const Engine::AnimationController>(Engine::ParseAnimationController(j, "test"));
}

inline std::shared_ptr<const Engine::AnimationController> FigureController() {
    const auto still = [](const char* name, float length, bool loop) {
        return nlohmann::json{
            {"name", name},
            {"length", length},
            {"frameRate", 30},
            {"loop", loop},
            {"curves",
             {{{"path", "Carry"}, {"property", "localScale.x"}, {"keys", {{{"time", 0}, {"value", 1}}}}}}}};
    };
    return Controller(
        {{"parameters", {{{"name", "Roll"}}, {{"name", "Happy"}}}},
         {"clips",
          {still("Idle", 1.0f, true), still("Grab_Roll", 1.3f, false), still("Carry", 0.8f, true),
           still("Happy", 1.0f, true)}},
         {"layers",
          {{{"states",
             {{{"name", "Idle"},
               {"clip", "Idle"},
               {"transitions", {{{"to", "Grab_Roll"}, {"conditions", {{{"parameter", "Roll"}}}}}}}},
              {{"name", "Grab_Roll"},
               {"clip", "Grab_Roll"},
               {"transitions", {{{"to", "Carry"}, {"hasExitTime", true}, {"exitTime", 1}}}}},
              {{"name", "Carry"},
               {"clip", "Carry"},
               {"transitions", {{{"to", "Happy"}, {"conditions", {{{"parameter", "Happy"}}}}}}}},
              {{"name", "Happy"}, {"clip", "Happy"}}}}}}}});
}

inline std::shared_ptr<const Engine::AnimationController> CabinController() {
    return Controller(
        {{"parameters", {{{"name", "Open"}}}},
         {"layers",
          {{{"states",
             {{{"name", "Closed"},
               {"transitions",
                {{{"to", "Opened"}, {"conditions", {{{"parameter", "Open"}, {"value", true}}}}}}}},
              {{"name", "Opened"},
               {"transitions",
                {{{"to", "Closed"}, {"conditions", {{{"parameter", "Open"}, {"value", false}}}}}}}}}}}}}});
}

struct FigureRig {
    Engine::SceneObject* Root = nullptr;
    Stickman* Figure = nullptr;
    Engine::Animator* Animator = nullptr;
    Engine::SceneObject* Grip = nullptr;
    Engine::SceneObject* Carry = nullptr;
    Engine::SceneObject* Cabin = nullptr;
    Engine::Animator* CabinAnimator = nullptr;
    Engine::ParticleEffect* Puff = nullptr;

    Engine::Transform& Model() const { return Animator->GetTransform(); }
    bool Param(const char* name) const { return Animator->GetBool(Engine::Animator::StringToHash(name)); }
    bool Open() const { return CabinAnimator->GetBool(Engine::Animator::StringToHash("Open")); }
};

class StickmanFixture : public ::testing::Test {
protected:
    static constexpr float WalkSeconds = 2.0f;

    Testing::TestWorld W{Engine::Time::FixedDeltaTime};
    RollTesting::FakeStaticData Data;
    RollTesting::FakeGameController* Game = nullptr;
    Engine::SceneObject* Level = nullptr;
    Gameplay::BaseToiletRoll::ToiletRollsController* Rolls = nullptr;
    FigureRig Figure;

    void SetUp() override {
        // The level's controller lives outside the level, so it can watch a level torn down.
        Game = &W->CreateObject("Game").AddComponent<RollTesting::FakeGameController>();
        Level = &W->CreateObject("Level");
        Rolls = &Level->CreateChild("Rolls").AddComponent<Gameplay::BaseToiletRoll::ToiletRollsController>();
        Figure = MakeFigure(*Level, {0.0f, 0.0f, 6.0f});
    }

    // A figure at position facing -z, its hands 0.8 in front of it.
    static FigureRig MakeFigure(Engine::SceneObject& parent, Engine::Vec3 position) {
        FigureRig rig;
        rig.Root = &parent.CreateChild("Stickman");
        rig.Root->GetTransform().SetLocalPosition(position);
        rig.Root->GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
        auto& trigger = rig.Root->AddComponent<Engine::BoxCollider>();
        trigger.SetIsTrigger(true);
        trigger.SetCenter({0.0f, 0.5f, 0.5f});
        trigger.SetSize({1.2f, 0.9f, 0.4f});
        Engine::SceneObject& model = rig.Root->CreateChild("Model");
        rig.Animator = &model.AddComponent<Engine::Animator>();
        rig.Animator->SetController(FigureController());
        rig.Grip = &model.CreateChild("Grip");
        rig.Grip->GetTransform().SetLocalPosition({0.0f, 0.5f, 0.8f});
        rig.Carry = &model.CreateChild("Carry");
        rig.Carry->GetTransform().SetLocalPosition({0.0f, 0.5f, 0.8f});
        rig.Cabin = &rig.Root->CreateChild("Cabin");
        rig.Cabin->GetTransform().SetLocalPosition({0.0f, 0.0f, -2.5f});
        rig.CabinAnimator = &rig.Cabin->AddComponent<Engine::Animator>();
        rig.CabinAnimator->SetController(CabinController());
        rig.Puff = &rig.Cabin->AddComponent<Engine::ParticleEffect>();
        rig.Puff->SetBursts({{0.0f, 5}});
        rig.Figure = &rig.Root->AddComponent<Stickman>();
        RollTesting::FieldSetter::Apply(*rig.Figure, {{"_animator", rig.Animator},
                                                      {"_boneGrab", rig.Grip},
                                                      {"_boneCarry", rig.Carry},
                                                      {"_transformBioToilet", rig.Cabin},
                                                      {"_animatorBioToilet", rig.CabinAnimator},
                                                      {"_particleSystemBioToilet", rig.Puff},
                                                      {"_durationWalk", WalkSeconds}});
        return rig;
    }

    // An ordinary roll at x on the table (rolling 5 units along +z).
    std::unique_ptr<RollTesting::RollRig> AddRoll(float x = 0.0f, const char* name = "Roll") {
        return RollTesting::MakeRoll(Rolls->GetObject(), Data, {.Name = name, .Position = {x, 0.0f, 0.0f}});
    }
    // A stickman roll at x, with the paper it leaves behind as its trail.
    std::unique_ptr<RollTesting::RollRig> AddStickmanRoll(float x = 0.0f,
                                                          const char* name = "Stickman Roll") {
        auto rig = RollTesting::MakeRoll<ToiletRollStickman>(Rolls->GetObject(), Data,
                                                             {.Name = name, .Position = {x, 0.0f, 0.0f}});
        Engine::SceneObject& trail = rig->Roll->GetObject().CreateChild("Trail");
        RollTesting::FieldSetter::Apply(*rig->Roll, {{"_trail", &trail}});
        return rig;
    }
    static ToiletRollStickman& AsStickmanRoll(RollTesting::RollRig& rig) {
        return dynamic_cast<ToiletRollStickman&>(*rig.Roll);
    }

    void Begin() {
        Rolls->Construct(*Game);
        W.Step();
    }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 1000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            W.Step();
        }
        return done();
    }
    // Sends the roll off and steps until the figure has grabbed it (the frame of the grab included).
    void RunUntilGrab(RollTesting::RollRig& roll) {
        roll.Roll->ClickHandler();
        ASSERT_TRUE(StepUntil([&] { return Figure.Figure->IsGrab(); }));
    }
    std::size_t RunningTweens() { return Engine::Tween::TweenSystem::Of(W.World()).RunningCount(); }
};

}  // namespace StickmanTesting
