// When the scene loader loads, skips and unloads.

#include "Infrastructure/SceneLoaders/SceneLoader.h"
#include "Services/StaticData/StaticDataService.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

namespace {

// GameFixture is a base class, so its assets exist before the members that use them. The loader
// takes staticData by reference, so staticData has to be declared first.
struct LoaderFixture : ::testing::Test, Testing::GameFixture {
    Services::StaticData::StaticDataService staticData{*assets};
    Infrastructure::SceneLoaders::SceneLoader loader{staticData, *assets};

    // The static data loads over several frames, so the world is stepped until the task is done. A
    // failed assertion here keeps the test body from running with data that was not loaded.
    void SetUp() override {
        Engine::Task<void> load = staticData.LoadAsync();
        ASSERT_TRUE(StepUntil([&] { return load.IsDone(); }));
    }

    // Loads and steps until the callback has run; returns whether it ran inside Load.
    bool LoadAndWait(const std::string& name) {
        bool loaded = false;
        loader.Load(name, [&] { loaded = true; });
        // Read before any stepping, so it is true only if Load itself ran the callback.
        const bool atOnce = loaded;
        EXPECT_TRUE(StepUntil([&] { return loaded; }));
        return atOnce;
    }
};

TEST_F(LoaderFixture, TheSceneAlreadyOpenIsNotLoadedAgain) {
    tw->CreateScene("Start");
    // Taken after SetUp, so loads made for the static data do not count and only the difference
    // matters.
    const std::size_t loads = assets->LoadCount();
    EXPECT_TRUE(LoadAndWait("Start")) << "the callback runs before Load returns";
    EXPECT_EQ(assets->LoadCount(), loads);
    EXPECT_EQ(loader.NameCurrentScene(), "") << "nothing is recorded for a skipped load";
    EXPECT_FALSE(LoadAndWait("Play"));
    EXPECT_EQ(tw->ActiveSceneName(), "Play");
    EXPECT_TRUE(LoadAndWait("Play")) << "now the recorded scene is compared";
}

TEST_F(LoaderFixture, OnlyScenesOtherThanTheInitialOneAreUnloadedByHand) {
    // This scene is made directly in the world and not by the loader, so the load of Start that
    // follows is a real one and not a skip.
    tw->CreateScene("Boot");
    LoadAndWait("Start");
    LoadAndWait("Play");
    // This check has to come before Extra is loaded, because that load writes the very message
    // that must be absent here.
    EXPECT_FALSE(tw.Log().Contains("Unloading the scene"))
        << "the initial scene is never unloaded by the loader";
    LoadAndWait("Extra");
    EXPECT_TRUE(tw.Log().Contains("Unloading the scene 'Play'"));
    tw.Step();
    EXPECT_FALSE(assets->IsCached("Play")) << "the main scene's instance was released";
    EXPECT_EQ(tw->ActiveSceneName(), "Extra");
    EXPECT_EQ(tw->FindScene("Play"), nullptr);
}

TEST_F(LoaderFixture, AFailedLoadCallsNothingAndRecordsNothing) {
    tw->CreateScene("Start");
    bool loaded = false;
    loader.Load("Nowhere", [&] { loaded = true; });
    // The condition is never true, so all ten steps run and a late callback would have time to
    // show itself. The result of StepUntil is of no interest.
    StepUntil([] { return false; }, 10);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(loader.NameCurrentScene(), "");
    EXPECT_EQ(tw->ActiveSceneName(), "Start");
    EXPECT_TRUE(tw.Log().Contains("Nowhere"));
}

}  // namespace
