// The level factory's asset cache: what is remembered, what is kept, what is released.

#include "Services/AssetManagement/AssetProvider.h"
#include "engine/assets/Template.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

namespace {

using Services::AssetManagement::AssetProvider;

// Runs AssetProvider against the fixture's asset system and checks which requests are answered
// from memory and which start a load. A request gives a task, the world is stepped until it is
// done, and the provider's handle count and the asset system's load count then show what happened.
// Finished assets and kept handles are counted apart: a failed load leaves a handle but no
// remembered asset, and CleanUp drops both.
struct ProviderFixture : ::testing::Test, Testing::GameFixture {
    AssetProvider provider{*assets};

    template <class T>
    std::shared_ptr<const T> Await(Engine::Task<std::shared_ptr<const T>>& task) {
        // An ASSERT macro returns without a value, so it cannot be used in a function that returns
        // one.
        EXPECT_TRUE(StepUntil([&] { return task.IsDone(); }));
        return task.Result();
    }
};

TEST_F(ProviderFixture, AFinishedLoadIsServedFromMemoryAtOnce) {
    auto first = provider.Load<Engine::Template>("Props/Crate.prefab");
    EXPECT_FALSE(first.IsDone());
    std::shared_ptr<const Engine::Template> crate = Await(first);
    ASSERT_NE(crate, nullptr);
    // Counted after the first load, so that any rise comes from the second request.
    const std::size_t loads = assets->LoadCount();
    auto second = provider.Load<Engine::Template>("Props/Crate.prefab");
    ASSERT_TRUE(second.IsDone()) << "a cached template continues in the same frame";
    EXPECT_EQ(second.Result(), crate);
    EXPECT_EQ(assets->LoadCount(), loads) << "the asset system was not asked again";
    EXPECT_EQ(provider.HandleCount("Props/Crate.prefab"), 1u);
}

TEST_F(ProviderFixture, TwoRequestsInOneFrameStartTwoLoadsAndCleanUpReleasesBoth) {
    auto a = provider.Load<Engine::Template>("Props/Crate.prefab");
    // Nothing is remembered until a load finishes, so this request cannot share the one before it
    // and gets a handle of its own.
    auto b = provider.Load<Engine::Template>("Props/Crate.prefab");
    Await(a);
    Await(b);
    EXPECT_EQ(provider.HandleCount("Props/Crate.prefab"), 2u);
    EXPECT_TRUE(assets->IsCached("Props/Crate.prefab"));
    // Drops the test's own hold on the results, so that the check on the asset system's cache
    // depends on the handles the provider releases.
    a = {};
    b = {};
    provider.CleanUp();
    EXPECT_EQ(provider.HandleCount("Props/Crate.prefab"), 0u);
    EXPECT_FALSE(assets->IsCached("Props/Crate.prefab")) << "every handle was released";
    const std::size_t loads = assets->LoadCount();
    auto again = provider.Load<Engine::Template>("Props/Crate.prefab");
    EXPECT_FALSE(again.IsDone()) << "after CleanUp a request loads anew";
    Await(again);
    EXPECT_EQ(assets->LoadCount(), loads + 1);
}

TEST_F(ProviderFixture, ACachedAssetOfAnotherTypeGivesNothing) {
    auto t = provider.Load<Engine::Template>("Props/Crate.prefab");
    Await(t);
    auto wrong = provider.Load<Engine::SceneAsset>("Props/Crate.prefab");
    // The mismatch is found in memory: the task is done at once with null, neither throwing nor
    // loading again.
    ASSERT_TRUE(wrong.IsDone());
    EXPECT_EQ(wrong.Result(), nullptr);
}

TEST_F(ProviderFixture, ReferencesToOneAssetShareItsCacheEntry) {
    auto byId = provider.Load<Engine::Template>(Engine::AssetReference{"a1000000000000000000000000000007"});
    Await(byId);
    // A separate reference object with an equal id finds the entry, so the id is what counts and
    // not the object.
    auto sameId = provider.Load<Engine::Template>(Engine::AssetReference{"a1000000000000000000000000000007"});
    EXPECT_TRUE(sameId.IsDone());
    EXPECT_EQ(sameId.Result(), byId.Result());
    provider.CleanUp();
    provider.CleanUp();  // on an empty provider: nothing
}

TEST_F(ProviderFixture, AFailedLoadIsNotRememberedSoTheNextRequestTriesAgain) {
    auto failed = provider.Load<Engine::Template>("Props/Missing.prefab");
    // Await does not fit here, because it asks for the result and a failed task throws when asked.
    EXPECT_TRUE(StepUntil([&] { return failed.IsDone(); }));
    EXPECT_THROW(failed.Result(), std::exception);
    EXPECT_FALSE(provider.IsCompleted("Props/Missing.prefab"));
    EXPECT_EQ(provider.HandleCount("Props/Missing.prefab"), 1u) << "its handle is still kept for CleanUp";
    auto retry = provider.Load<Engine::Template>("Props/Missing.prefab");
    EXPECT_FALSE(retry.IsDone()) << "a new load, not the cached failure";
    EXPECT_TRUE(StepUntil([&] { return retry.IsDone(); }));
    EXPECT_EQ(provider.HandleCount("Props/Missing.prefab"), 2u);
}

}  // namespace
