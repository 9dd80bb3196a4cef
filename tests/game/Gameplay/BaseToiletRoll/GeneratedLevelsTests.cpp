// Every generated level can be won by tapping from the highest resting roll downwards (following
// the tutorial's steps where there is one), through the real input path: scripted taps at the
// roll's screen point, the main camera, the ray.

#include "Gameplay/BaseInputHandler/InputHandler.h"
#include "Gameplay/BaseToiletRoll/BackUpFeedback.h"
#include "Gameplay/BaseToiletRoll/ThrownRollWatch.h"
#include "Gameplay/BaseToiletRoll/ToiletRollSounds.h"
#include "Gameplay/BaseToiletRoll/WithStickman/Stickman.h"
#include "Gameplay/BaseToiletRoll/WithStickman/ToiletRollStickman.h"
#include "Gameplay/Tutorial/Steps/StepTutorialWaitClick.h"
#include "Gameplay/Tutorial/TutorialLevel.h"
#include "Infrastructure/GameTypes.h"
#include "Services/PersistentProgress/PersistentProgressService.h"
#include "Services/SaveLoad/ISaveStatus.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/animation/AnimationControllerLoader.h"
#include "engine/assets/AssetSystem.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/di/Container.h"
#include "engine/di/RegisterComponents.h"
#include "engine/fx/FxComponents.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "tests/game/Gameplay/BaseToiletRoll/RollTestKit.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Gameplay::BaseToiletRoll::ToiletRollBase;

// The play screen's save notice asks whether the run saves; here it always does.
struct Saving final : Services::SaveLoad::ISaveStatus {
    bool IsSaving() const override { return true; }
    const std::string& WhyNotSaving() const override { return Why; }
    std::string Why;
};

class GeneratedLevel : public ::testing::TestWithParam<int> {
protected:
    Testing::TestWorld W;
    Engine::AssetSystem* Assets = nullptr;
    Engine::Camera* Camera = nullptr;
    RollTesting::FakeStaticData Data;
    Saving SaveStatus;
    Services::PersistentProgress::PersistentProgressService Progress;

    void SetUp() override {
        W->GetApplication().SetContentPath(Testing::ContentDir());
        Assets = &Engine::AssetSystem::AddTo(W.World());
        Engine::ComponentRegistry& components = W->Components();
        Engine::RegisterPhysicsComponents(components);
        Engine::RegisterRenderComponents(components);
        Engine::RegisterAnimationComponents(components);
        Engine::AnimationControllerLoader::RegisterWith(*Assets);
        Engine::DI::RegisterComponents(components);
        Engine::RegisterUiComponents(components);
        Engine::RegisterFxComponents(components);
        Engine::RegisterAudioComponents(components);
        Engine::RegisterAudioLoaders(*Assets);
        Infrastructure::GameTypes::Register(components, *Assets);

        // The main scene's camera and table.
        Engine::SceneObject& cam = W->CreateObject("Main Camera");
        cam.GetTransform().SetPosition({0, 15.5f, -10.5f});
        cam.GetTransform().SetEulerAngles({56, 0, 0});
        Camera = &cam.AddComponent<Engine::Camera>();
        Camera->SetFieldOfView(52);
        Camera->SetIsMain(true);
        Engine::SceneObject& table = W->CreateObject("Table");
        auto& top = table.AddComponent<Engine::BoxCollider>();
        top.SetCenter({0, -0.25f, 0});
        top.SetSize({9, 0.5f, 13});
    }

    RollTesting::FakeGameController* Game = nullptr;
    Gameplay::Tutorial::TutorialLevel* Tutorial = nullptr;
    Gameplay::BaseToiletRoll::ToiletRollsController* RollsController = nullptr;
    std::unique_ptr<Engine::DI::Container> Container;

    // Instantiates the level with injection, a fake level controller and an input handler.
    bool Build(int number) {
        auto settings = Load<::StaticData::ToiletRoll::StaticDataToiletRollAnimationSettings>(
            "Toilet roll Animation settings");
        auto level = Load<Engine::Template>("Levels/Level " + std::to_string(number) + ".prefab");
        if (!settings || !level) {
            return false;
        }
        Data.Settings =
            std::make_shared<::StaticData::ToiletRoll::StaticDataToiletRollAnimationSettings>(*settings);
        Container = std::make_unique<Engine::DI::Container>("Level test", nullptr, &W.World());
        Container->Bind<Services::StaticData::IStaticDataService>().FromInstance(Data);
        Container->Bind<Services::SaveLoad::ISaveStatus>().FromInstance(SaveStatus);
        Container->Bind<Services::PersistentProgress::IPersistentProgressService>().FromInstance(Progress);
        Engine::SceneObject& root =
            Assets->Instantiate(*level, nullptr, [&](Engine::SceneObject& r) { Container->InjectInto(r); });
        Game = &root.AddComponent<RollTesting::FakeGameController>();
        // The level brings its own input handler; a second one would click every roll twice.
        if (root.GetComponent<Gameplay::BaseInputHandler::InputHandler>() == nullptr) {
            W->CreateObject("Input").AddComponent<Gameplay::BaseInputHandler::InputHandler>();
        }
        Tutorial = root.GetComponentInChildren<Gameplay::Tutorial::TutorialLevel>();
        RollsController = root.ChildAt(0).GetComponent<Gameplay::BaseToiletRoll::ToiletRollsController>();
        if (RollsController == nullptr) {
            return false;
        }
        RollsController->Construct(*Game);
        W.Step();
        return true;
    }

    // A tap a little above the middle of the roll's body, where it shows from the camera.
    void Tap(ToiletRollBase& roll) {
        const Engine::Vec3 body =
            roll.GetObject().ChildAt(0).GetTransform().Position() + Engine::Vec3(0, 0.25f, 0);
        const Engine::Vec3 screen = Camera->WorldToScreenPoint(body);
        Engine::Input::Of(W.World()).ScriptTap(W->GetTime().FrameCount() + 1, {screen.x, screen.y});
        W.Step(3);
    }

    // The roll the tutorial's running step waits for, or nullptr.
    ToiletRollBase* StepTarget() const {
        const auto* step = Tutorial != nullptr
                               ? dynamic_cast<const Gameplay::Tutorial::Steps::StepTutorialWaitClick*>(
                                     Tutorial->CurrentStepTutorial())
                               : nullptr;
        return step != nullptr ? step->Target() : nullptr;
    }

    template <class T>
    std::shared_ptr<const T> Load(const std::string& address) {
        auto handle = Assets->Load<T>(address);
        for (int i = 0; i < 100 && !handle.IsDone(); ++i) {
            Assets->WaitForWorker();
            W.Step();
        }
        EXPECT_FALSE(handle.Failed()) << handle.Error();
        return handle.IsDone() && !handle.Failed() ? handle.Result() : nullptr;
    }
};

TEST_P(GeneratedLevel, HighestRollFirstClearsTheTable) {
    const int number = GetParam();
    ASSERT_TRUE(Build(number));
    auto& game = *Game;
    const auto& rolls = RollsController->ToiletRolls();
    ASSERT_FALSE(rolls.empty());

    for (std::size_t played = 0; played < rolls.size(); ++played) {
        ToiletRollBase* next = StepTarget();
        const bool followingTheTutorial = next != nullptr;
        for (const auto& r : rolls) {
            if (!followingTheTutorial && !r->IsFinish() &&
                (next == nullptr ||
                 r->GetTransform().LocalPosition().y > next->GetTransform().LocalPosition().y)) {
                next = r.Get();
            }
        }
        ASSERT_NE(next, nullptr);
        const std::string name = next->GetObject().Name();
        Tap(*next);
        ASSERT_TRUE(next->IsRolling()) << "level " << number << ": the tap did not reach " << name;
        for (int i = 0; i < 60 * 20 && !next->IsFinish(); ++i) {
            W.Step();
        }
        ASSERT_TRUE(next->IsFinish()) << "level " << number << ": " << name << " never finished";
        W.StepSeconds(2.0f);  // the throw carries it out of the way
    }
    // A stick figure may still be on its way to its cabin with the last roll.
    for (int i = 0; i < 60 * 10 && game.WinCalls == 0; ++i) {
        W.Step();
    }
    W.StepSeconds(2.0f);
    EXPECT_EQ(game.WinCalls, 1);
    EXPECT_EQ(game.Coins, static_cast<int>(rolls.size()));
    EXPECT_FALSE(W.Log().Contains("error:"));
    if (Tutorial != nullptr) {
        EXPECT_TRUE(Tutorial->IsOver()) << "level " << number << ": won with its tutorial still waiting";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, GeneratedLevel, ::testing::Range(1, 51),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST_F(GeneratedLevel, LowerRollOfAStackTappedFirstBacksUpAndWaits) {
    ASSERT_TRUE(Build(4));  // roll 1 on the table, roll 2 lying on it
    ToiletRollBase& lower = *RollsController->ToiletRolls()[0];
    ToiletRollBase& upper = *RollsController->ToiletRolls()[1];
    int impacts = 0;
    lower.SetMediumImpact([&] { ++impacts; });
    lower.ClickHandler();  // from the camera the upper roll covers it
    W.StepSeconds(4.0f);
    EXPECT_EQ(impacts, 1);
    EXPECT_FALSE(lower.IsRolling());
    EXPECT_FALSE(lower.IsFinish());
    EXPECT_FALSE(upper.IsRolling());
    Tap(upper);
    W.StepSeconds(4.0f);
    EXPECT_TRUE(upper.IsFinish());
    Tap(lower);
    W.StepSeconds(4.0f);
    EXPECT_TRUE(lower.IsFinish());
    EXPECT_EQ(Game->Coins, 2);  // the level's third roll still lies elsewhere
}

// Level 16: the raised roll at the left edge rolls across the path of the table roll in front of
// it. Alone, the table roll passes: the raised roll rests well aside. Tapped a second before the
// raised one, it reaches the crossing just as that one rolls over it, and backs up.
class CrossingLevel : public GeneratedLevel {
protected:
    // The back-ups of the table roll, tapped first, the raised roll tapped a second later or never.
    int TableRollBackUps(bool tapTheCrosser) {
        EXPECT_TRUE(Build(16));
        ToiletRollBase& table = *RollsController->ToiletRolls()[0];
        ToiletRollBase& crosser = *RollsController->ToiletRolls()[3];
        EXPECT_GT(crosser.GetTransform().LocalPosition().y, 0.5f) << "the crossing roll lies on a block";
        int impacts = 0;
        table.SetMediumImpact([&] { ++impacts; });
        table.ClickHandler();
        W.StepSeconds(1.0f);
        if (tapTheCrosser) {
            crosser.ClickHandler();
        }
        for (int i = 0; i < 60 * 6 && !table.IsFinish(); ++i) {
            W.Step();
        }
        TableFinished = table.IsFinish();
        return impacts;
    }
    bool TableFinished = false;
};

TEST_F(CrossingLevel, TheRaisedRollAtRestLetsThePathPass) {
    EXPECT_EQ(TableRollBackUps(false), 0);
    EXPECT_TRUE(TableFinished);
}

TEST_F(CrossingLevel, TheRaisedRollOnItsWayAcrossMakesTheTableRollBackUp) {
    EXPECT_GE(TableRollBackUps(true), 1);
    EXPECT_FALSE(TableFinished) << "it backed up and waits";
}

// The lower roll of level 4's stack is blocked at the very start of its path, where the back-step
// cannot move it: the player must still see the back-up, on both rolls, and then both rolls look
// exactly as before.
TEST_F(GeneratedLevel, ABackUpRecoilsTheBlockedRollAndRocksTheRollOnTopThenLeavesThemAsTheyWere) {
    using Gameplay::BaseToiletRoll::BackUpFeedback;
    ASSERT_TRUE(Build(4));
    ToiletRollBase& lower = *RollsController->ToiletRolls()[0];
    ToiletRollBase& upper = *RollsController->ToiletRolls()[1];
    auto& lowerFeedback = *lower.GetObject().GetComponent<BackUpFeedback>();
    auto& upperFeedback = *upper.GetObject().GetComponent<BackUpFeedback>();
    Engine::Transform& lowerBody = lower.GetObject().ChildAt(0).GetTransform();
    Engine::Transform& upperBody = upper.GetObject().ChildAt(0).GetTransform();
    const Engine::Vec3 lowerAt = lowerBody.LocalPosition();
    const Engine::Quat upperFacing = upperBody.LocalRotation();
    lower.SetMediumImpact([] {});
    lower.ClickHandler();
    for (int i = 0; i < 60 && !lowerFeedback.IsPlaying(); ++i) {
        W.Step();
    }
    ASSERT_TRUE(lowerFeedback.IsPlaying());
    EXPECT_TRUE(upperFeedback.IsPlaying());
    EXPECT_FALSE(lower.IsRolling()) << "the rule is untouched: it backed up";
    float recoil = 0.0f;
    float squash = 0.0f;
    float rock = 0.0f;
    for (int i = 0; i < 20; ++i) {
        W.Step();
        recoil = std::max(recoil, glm::distance(lowerBody.LocalPosition(), lowerAt));
        squash = std::max(squash, std::abs(1.0f - lowerBody.LocalScale().z));
        rock =
            std::max(rock, glm::degrees(glm::angle(glm::inverse(upperFacing) * upperBody.LocalRotation())));
    }
    EXPECT_GT(recoil, 0.1f);
    EXPECT_GT(squash, 0.08f);
    EXPECT_GT(rock, 4.0f);

    W.StepSeconds(1.0f);
    EXPECT_FALSE(lowerFeedback.IsPlaying());
    EXPECT_FALSE(upperFeedback.IsPlaying());
    EXPECT_LT(glm::distance(lowerBody.LocalPosition(), lowerAt), 0.05f);
    EXPECT_EQ(lowerBody.LocalScale(), Engine::Vec3(1.0f));
    EXPECT_EQ(upperBody.LocalRotation(), upperFacing);
}

// Only the empty roll flies: the strip stays where it lay. This test's table stands in no room,
// so the thrown roll falls for ever unless it is taken out of the simulation once it is gone.
TEST_F(GeneratedLevel, AThrownRollLeavesItsStripAndStopsOnceItHasFallenOutOfTheRoom) {
    ASSERT_TRUE(Build(3));
    ToiletRollBase& roll = *RollsController->ToiletRolls()[2];  // the one beside the stack
    Engine::SceneObject* strip = nullptr;
    for (std::size_t i = 0; i < roll.GetObject().ChildCount(); ++i) {
        if (roll.GetObject().ChildAt(i).Name() == "Strip") {
            strip = &roll.GetObject().ChildAt(i);
        }
    }
    ASSERT_NE(strip, nullptr);
    Tap(roll);
    for (int i = 0; i < 60 * 20 && !roll.IsFinish(); ++i) {
        W.Step();
    }
    ASSERT_TRUE(roll.IsFinish());
    const Engine::Vec3 laid = strip->GetTransform().Position();
    const Engine::Vec3 length = strip->GetTransform().LossyScale();
    EXPECT_GT(length.z, 1.0f) << "the strip has grown along the path";
    W.StepSeconds(1.0f);
    EXPECT_FALSE(strip->GetTransform().IsChildOf(roll.GetTransform()));
    EXPECT_LT(glm::distance(strip->GetTransform().Position(), laid), 1e-4f);
    EXPECT_LT(glm::distance(strip->GetTransform().LossyScale(), length), 1e-4f);
    EXPECT_TRUE(strip->ActiveInHierarchy());

    const auto* watch = roll.GetObject().GetComponent<Gameplay::BaseToiletRoll::ThrownRollWatch>();
    ASSERT_NE(watch, nullptr);
    for (int i = 0; i < 60 * 15 && !watch->HasLeftPlay(); ++i) {
        W.Step();
    }
    ASSERT_TRUE(watch->HasLeftPlay()) << "still flying at y = " << roll.GetTransform().Position().y;
    EXPECT_TRUE(watch->FellOff());
    const Engine::Vec3 gone = roll.GetTransform().Position();
    EXPECT_GT(gone.y, -12.0f) << "taken out as soon as it was below the room";
    W.StepSeconds(5.0f);
    EXPECT_EQ(roll.GetTransform().Position(), gone);
    EXPECT_TRUE(roll.IsFinish()) << "it still counts for the win";
    EXPECT_LT(glm::distance(strip->GetTransform().Position(), laid), 1e-4f);
}

// A tap on the paper just behind a moving roll sends it back, as a tap on the roll does; a
// resting roll has no such margin, so the same tap beside it is the table's.
TEST_F(GeneratedLevel, ATapJustBehindAMovingRollSendsItBackButNotBesideAResting) {
    ASSERT_TRUE(Build(1));  // a single roll, free to go
    ToiletRollBase& roll = *RollsController->ToiletRolls()[0];
    auto tapBehind = [&] {
        Engine::Vec3 spot =
            roll.GetObject().ChildAt(0).GetTransform().Position() - roll.GetTransform().Forward() * 0.75f;
        spot.y = 0.02f;
        const Engine::Vec3 screen = Camera->WorldToScreenPoint(spot);
        Engine::Input::Of(W.World()).ScriptTap(W->GetTime().FrameCount() + 1, {screen.x, screen.y});
        W.Step(3);
    };
    tapBehind();
    EXPECT_FALSE(roll.IsRolling()) << "at rest, the spot behind it is the table";
    Tap(roll);
    W.StepSeconds(0.8f);
    ASSERT_TRUE(roll.IsRolling());
    tapBehind();
    EXPECT_FALSE(roll.IsRolling()) << "moving, the tap on its paper counts for it";
    W.StepSeconds(2.0f);
    EXPECT_FALSE(roll.IsFinish());
    EXPECT_FALSE(W.Log().Contains("error:"));
}

// Level 2 teaches the rule: the bottom roll of the stack is blocked until the top one is tapped.
TEST_F(GeneratedLevel, TheSecondLevelsTutorialLetsOnlyTheTopRollGoFirst) {
    ASSERT_TRUE(Build(2));
    ASSERT_NE(Tutorial, nullptr);
    ToiletRollBase& bottom = *RollsController->ToiletRolls()[0];
    ToiletRollBase& top = *RollsController->ToiletRolls()[1];
    ASSERT_EQ(StepTarget(), &top);
    int impacts = 0;
    bottom.SetMediumImpact([&] { ++impacts; });
    bottom.ClickHandler();  // from the camera the top roll covers it
    W.StepSeconds(1.0f);
    EXPECT_FALSE(bottom.IsRolling());
    EXPECT_EQ(Tutorial->CurrentStep(), 0);
    Tap(top);
    EXPECT_EQ(Tutorial->CurrentStep(), 1);
    EXPECT_EQ(StepTarget(), &bottom);
    W.StepSeconds(3.0f);
    ASSERT_TRUE(top.IsFinish());
    Tap(bottom);
    W.StepSeconds(4.0f);
    EXPECT_TRUE(bottom.IsFinish());
    EXPECT_EQ(impacts, 0);
    EXPECT_TRUE(Tutorial->IsOver());
    EXPECT_EQ(Game->WinCalls, 1);
}

// Level 11: the figure's roll lies under a roll and behind two gates, so it is the last roll to
// finish. Its finish in the figure's hands wins nothing yet; the figure's arrival at the cabin does.
TEST_F(GeneratedLevel, WhenTheLastRollIsTheFiguresTheCabinWinsTheLevelOnce) {
    using Gameplay::BaseToiletRoll::WithStickman::Stickman;
    using Gameplay::BaseToiletRoll::WithStickman::ToiletRollStickman;
    ASSERT_TRUE(Build(11));
    const auto& rolls = RollsController->ToiletRolls();
    ToiletRollStickman* carried = nullptr;
    for (const auto& r : rolls) {
        if (auto* s = dynamic_cast<ToiletRollStickman*>(r.Get())) {
            carried = s;
        } else {
            // Top first: the roll on the figure's roll, then the gates, then the two on the sides.
            ASSERT_TRUE(carried == nullptr) << "the figure's roll comes last in the level's list";
        }
    }
    ASSERT_NE(carried, nullptr);
    std::vector<ToiletRollBase*> order;
    for (const auto& r : rolls) {
        order.push_back(r.Get());
    }
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) {
        return a->GetTransform().LocalPosition().y > b->GetTransform().LocalPosition().y;
    });
    ASSERT_EQ(order.back(), carried);
    for (ToiletRollBase* roll : order) {
        Tap(*roll);
        ASSERT_TRUE(roll->IsRolling()) << roll->GetObject().Name();
        for (int i = 0; i < 60 * 20 && !roll->IsFinish(); ++i) {
            W.Step();
        }
        ASSERT_TRUE(roll->IsFinish()) << roll->GetObject().Name();
        W.StepSeconds(roll == carried ? 0.1f : 2.0f);
    }
    EXPECT_EQ(Game->WinCalls, 0) << "its finish in the hands runs no win test";
    EXPECT_EQ(Game->Coins, static_cast<int>(rolls.size()));
    Stickman* figure = carried->TakenBy();
    ASSERT_NE(figure, nullptr);
    for (int i = 0; i < 60 * 10 && !figure->HasArrived(); ++i) {
        W.Step();
    }
    ASSERT_TRUE(figure->HasArrived());
    EXPECT_EQ(Game->WinCalls, 1);
    W.StepSeconds(3.0f);
    EXPECT_EQ(Game->WinCalls, 1);
}

// What a player hears of level 3, with the content's own sounds: the rustle runs while a roll
// unrolls and stops when it is sent back; a back-up thuds and the upper roll wiggles; a roll that
// finishes falls silent and its coin chimes.
TEST_F(GeneratedLevel, SoundsFollowTheRollsOfAStack) {
    Engine::AudioSystem& audio = Engine::AudioSystem::Of(W.World());
    ASSERT_TRUE(Build(4));  // roll 1 on the table, roll 2 lying on it
    ToiletRollBase& lower = *RollsController->ToiletRolls()[0];
    ToiletRollBase& upper = *RollsController->ToiletRolls()[1];
    auto& lowerSounds = *lower.GetObject().GetComponent<Gameplay::BaseToiletRoll::ToiletRollSounds>();
    auto& upperSounds = *upper.GetObject().GetComponent<Gameplay::BaseToiletRoll::ToiletRollSounds>();
    const auto tap = Load<Engine::Sound>("Sounds/Tap");
    const auto thud = Load<Engine::Sound>("Sounds/Thud");
    const auto wiggle = Load<Engine::Sound>("Sounds/Wiggle");
    const auto coin = Load<Engine::Sound>("Sounds/Coin");
    ASSERT_TRUE(tap && thud && wiggle && coin);
    const Engine::Mixer& mixer = audio.GetMixer();

    // A tap and a second tap: forwards with the rustle, then back without it.
    Tap(upper);
    EXPECT_EQ(mixer.ActiveVoices(*tap), 1);
    EXPECT_TRUE(upperSounds.IsRustling());
    W.StepSeconds(0.3f);
    Tap(upper);
    EXPECT_FALSE(upper.IsRolling());
    EXPECT_FALSE(upperSounds.IsRustling());
    W.StepSeconds(2.0f);

    // The lower roll runs into the upper one lying on it and backs up at once.
    int impacts = 0;
    lower.SetMediumImpact([&] { ++impacts; });
    lower.ClickHandler();
    for (int i = 0; i < 240 && impacts == 0; ++i) {
        W.Step();
    }
    ASSERT_EQ(impacts, 1);
    EXPECT_FALSE(lowerSounds.IsRustling());
    EXPECT_EQ(mixer.ActiveVoices(*thud), 1);
    EXPECT_EQ(mixer.ActiveVoices(*wiggle), 1);
    W.StepSeconds(2.0f);
    EXPECT_EQ(mixer.ActiveVoices(*thud), 0);  // one-shots end on their own

    // The upper roll unrolls all the way: its rustle stops and its coin chimes.
    Tap(upper);
    for (int i = 0; i < 60 * 10 && !upper.IsFinish(); ++i) {
        W.Step();
    }
    ASSERT_TRUE(upper.IsFinish());
    EXPECT_FALSE(upperSounds.IsRustling());
    EXPECT_EQ(mixer.ActiveVoices(*coin), 1);
}

}  // namespace
