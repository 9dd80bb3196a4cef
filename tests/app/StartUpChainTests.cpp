// The whole start-up chain on the game's real content: from the first scene to the main scene,
// with the containers, the states, the curtain, the progress and the clean shutdown.

#include "Infrastructure/BaseCoroutineRunner/Interface/ICoroutineRunnerWithDestroyEvent.h"
#include "Infrastructure/LoadingCurtain.h"
#include "Infrastructure/States/GameLoopState.h"
#include "Infrastructure/States/GameStateMachine.h"
#include "Infrastructure/States/LoadLevelState.h"
#include "Services/PersistentProgress/IPersistentProgressService.h"
#include "Services/SaveLoad/ISaveLoadService.h"
#include "Services/StaticData/IStaticDataService.h"
#include "app/GameSetup.h"
#include "engine/assets/AssetSystem.h"
#include "engine/di/Contexts.h"
#include "engine/di/IDisposable.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Infrastructure::States::GameStateMachine;

// Each test gets its own world over the real content, with a temporary folder for the saves. No
// scene is loaded yet, so a test can plant a save file first.
struct Chain : ::testing::Test {
    Testing::TestWorld tw;
    Engine::AssetSystem* assets = nullptr;

    void SetUp() override {
        tw->GetApplication().SetContentPath(Testing::ContentDir());
        tw->GetApplication().SetPersistentDataPath(tw.TempDir());
        assets = &Engine::AssetSystem::AddTo(tw.World());
        App::GameSetup::RegisterTypes(tw.World(), *assets);
    }

    // Null until start-up has built the project container; a wait has to test for that before it
    // resolves anything.
    Engine::DI::Container* Project() { return Engine::DI::Contexts::Of(tw.World()).Project(); }

    template <class T>
    T& Resolve() {
        return Project()->Resolve<T>();
    }

    // Tests `done` before every frame and once more at the end, so a condition that already holds
    // costs no frame and one met by the last frame still counts. As it is called so often, `done`
    // should have no side effects.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            assets->WaitForWorker();
            tw.Step();
        }
        return done();
    }

    bool InLoadLevelState() {
        // The null test comes first because `Resolve` needs the container; with no active state
        // the cast gives null and the answer is false.
        return Project() != nullptr && dynamic_cast<Infrastructure::States::LoadLevelState*>(
                                           Resolve<GameStateMachine>().ActiveState()) != nullptr;
    }

    // To have an effect on start-up, call it before the first scene is loaded.
    void WriteSave(const std::string& text) {
        std::filesystem::create_directories(tw.TempDir() / "Data");
        std::ofstream(tw.TempDir() / "Data" / "SaveData.json") << text;
    }
};

TEST_F(Chain, RunsFromTheFirstSceneToTheMainSceneWithNewProgress) {
    assets->LoadScene(App::GameSetup::FirstScene(tw.World()));
    ASSERT_TRUE(StepUntil([&] { return InLoadLevelState(); }));
    auto progress = Resolve<Services::PersistentProgress::IPersistentProgressService>().Progress();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->DataLevels->CurrentLevel, 1);
    EXPECT_EQ(progress->DataLevels->CountFinishLevel, 0);
    EXPECT_EQ(progress->CountCoin, 0);
    EXPECT_FALSE(std::filesystem::exists(tw.TempDir() / "Data" / "SaveData.json"))
        << "new progress is not saved yet";
    EXPECT_TRUE(std::filesystem::is_directory(tw.TempDir() / "Data"));

    // The curtain and its group are fetched before the scene change and used after it; they
    // survive because the curtain lives in the persistent scene, as the last check confirms.
    auto& curtain = Resolve<Infrastructure::LoadingCurtain>();
    auto* group = curtain.GetObject().GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->CatchesTouches()) << "the curtain blocks touches while the game starts";
    ASSERT_TRUE(StepUntil([&] { return tw->ActiveSceneName() == "Main"; }));
    ASSERT_TRUE(StepUntil([&] {
        return dynamic_cast<Infrastructure::States::GameLoopState*>(
                   Resolve<GameStateMachine>().ActiveState()) != nullptr;
    })) << "the main scene's level factory builds level 1 and enters the game loop";
    // Gives the curtain time to go, since it need not stop catching touches in the very frame the
    // game loop begins.
    tw.StepSeconds(2.0f);
    EXPECT_FALSE(group->CatchesTouches()) << "leaving the level's loading lifts the curtain";
    EXPECT_EQ(curtain.GetObject().GetScene(), &tw->PersistentScene());
}

TEST_F(Chain, EveryServiceIsOneObjectWhicheverWayItIsAskedFor) {
    assets->LoadScene(App::GameSetup::FirstScene(tw.World()));
    ASSERT_TRUE(StepUntil([&] { return InLoadLevelState(); }));
    using Infrastructure::BaseCoroutineRunner::Interface::ICoroutineRunnerWithDestroyEvent;
    EXPECT_EQ(&Resolve<Services::SaveLoad::ISaveLoadService>(),
              &Resolve<Services::SaveLoad::ISaveLoadService>());
    EXPECT_EQ(&Resolve<Services::StaticData::IStaticDataService>(),
              &Resolve<Services::StaticData::IStaticDataService>());
    auto& runner = Resolve<ICoroutineRunnerWithDestroyEvent>();
    // The two contracts are different base classes and may sit at different addresses in one
    // object, so the runner is cast to `IDisposable` before the pointers are compared.
    EXPECT_EQ(dynamic_cast<Engine::DI::IDisposable*>(&runner), &Resolve<Engine::DI::IDisposable>())
        << "the runner is one object under both contracts";
}

TEST_F(Chain, SavedProgressIsLoadedAtStartUp) {
    // No value here equals that of new progress (1, 0 and 0), so a save that was ignored cannot
    // pass.
    WriteSave(R"({"DataLevels":{"CurrentLevel":7,"CountFinishLevel":11},"CountCoin":42})");
    assets->LoadScene(App::GameSetup::FirstScene(tw.World()));
    ASSERT_TRUE(StepUntil([&] { return InLoadLevelState(); }));
    auto progress = Resolve<Services::PersistentProgress::IPersistentProgressService>().Progress();
    EXPECT_EQ(progress->DataLevels->CurrentLevel, 7);
    EXPECT_EQ(progress->CountCoin, 42);
}

TEST_F(Chain, ABrokenSaveFileStillReachesTheMainScene) {
    // Cut off in the middle of a key, as a write that broke off would leave it.
    WriteSave("{\"DataLevels\":{\"CurrentLev");
    assets->LoadScene(App::GameSetup::FirstScene(tw.World()));
    ASSERT_TRUE(StepUntil([&] { return tw->ActiveSceneName() == "Main"; }));
    // The unreadable file is kept under another name, and play starts from new progress at level
    // 1.
    EXPECT_TRUE(std::filesystem::exists(tw.TempDir() / "Data" / "SaveData.json.corrupt"));
    EXPECT_EQ(Resolve<Services::PersistentProgress::IPersistentProgressService>()
                  .Progress()
                  ->DataLevels->CurrentLevel,
              1);
}

TEST_F(Chain, TheRunnerAnnouncesTheEndOfTheApplicationExactlyOnce) {
    assets->LoadScene(App::GameSetup::FirstScene(tw.World()));
    ASSERT_TRUE(StepUntil([&] { return InLoadLevelState(); }));
    int announced = 0;
    Resolve<Infrastructure::BaseCoroutineRunner::Interface::ICoroutineRunnerWithDestroyEvent>()
        .OnDestroyEvent()
        .Subscribe([&] { ++announced; });
    // Both calls fall inside the test body, while the counter captured by reference still exists;
    // the second must not announce again.
    tw->Shutdown();
    tw->Shutdown();
    EXPECT_EQ(announced, 1);
}

}  // namespace

namespace {

TEST_F(Chain, EnteringTheActiveStateAgainLeavesItAndEntersItAnew) {
    assets->LoadScene(App::GameSetup::FirstScene(tw.World()));
    ASSERT_TRUE(StepUntil([&] { return InLoadLevelState(); }));
    // Stops at the first frame with the main scene active and does not wait for the game loop,
    // since the state to be entered again is `LoadLevelState`.
    ASSERT_TRUE(StepUntil([&] { return tw->ActiveSceneName() == "Main"; }));
    auto* group = Resolve<Infrastructure::LoadingCurtain>().GetObject().GetComponent<Engine::CanvasGroup>();
    // Start-up has loaded 'Main' too; with the log cleared, the message can come only from the
    // call below.
    tw.Log().Clear();
    Resolve<GameStateMachine>().Enter<Infrastructure::States::LoadLevelState, std::string>("Main");
    EXPECT_TRUE(tw.Log().Contains("loading the scene 'Main'"));
    // No frame is stepped after `Enter`, so this sees the call's own effect. It also fixes the
    // order: showing before hiding would leave the curtain lifted.
    EXPECT_TRUE(group->CatchesTouches()) << "left (hide) and entered (show) in the same call";
    EXPECT_TRUE(InLoadLevelState());
}

TEST_F(Chain, TheCurtainCatchesTouchesFromTheFirstFrameOfStartUp) {
    assets->LoadScene(App::GameSetup::FirstScene(tw.World()));
    ASSERT_TRUE(StepUntil([&] { return Project() != nullptr; }));
    auto* group = Resolve<Infrastructure::LoadingCurtain>().GetObject().GetComponent<Engine::CanvasGroup>();
    EXPECT_TRUE(group->CatchesTouches());
    EXPECT_FALSE(tw.Log().Contains("Exception"));
}

}  // namespace

namespace {

TEST_F(Chain, FromReadingProgressToLoadingTheMainSceneIsOneFrame) {
    assets->LoadScene(App::GameSetup::FirstScene(tw.World()));
    auto progressSet = [&] {
        return Project() != nullptr &&
               Resolve<Services::PersistentProgress::IPersistentProgressService>().Progress() != nullptr;
    };
    ASSERT_TRUE(StepUntil(progressSet));
    // No step lies between the wait and this check, so the state must have been entered by the end
    // of the frame that set the progress.
    EXPECT_TRUE(InLoadLevelState())
        << "progress, SDK and the main scene's load ran in the frame the static data arrived";
    EXPECT_NE(tw->ActiveSceneName(), "Main") << "the main scene itself arrives in a later frame";
}

}  // namespace
