// Scenes by name: replacing the open scenes, survivors, hooks, unloading.

#include "AssetTestSupport.h"

#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using namespace AssetTests;

// The controller's target 2 is the camera, which comes later in the list, so the reference cannot
// be resolved until the later object has been read. Lens hangs under the camera, which leaves two
// roots.
const char* const MainScene = R"({"objects": [
  {"id": 1, "name": "Controller", "components": [{"type": "Roller", "Target": 2}]},
  {"id": 2, "name": "Camera", "components": [{"type": "Partner"}]},
  {"name": "Lens", "parent": 2}
]})";

// On success only out is written, on failure only error, so a caller can test the instance and
// print the error. Both are references and must outlive the task.
Engine::Task<void> AwaitScene(Engine::SceneHandle handle, Engine::SceneInstance& out, std::string& error) {
    try {
        out = co_await handle;
    } catch (const Engine::AssetLoadError& e) {
        error = e.what();
    }
}

class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes(tw.World());
        ContentBuilder(tw.TempDir())
            .Asset("Main", "Scene", "Scenes/Main.scene.json", MainScene)
            .Asset("Other", "Scene", "Scenes/Other.scene.json", R"({"objects": []})")
            .WriteCatalog();
        // AddTo is given only the world, so the folder has to come from the application's content
        // path, set before the call.
        tw->GetApplication().SetContentPath(tw.TempDir());
        assets = &Engine::AssetSystem::AddTo(tw.World());
        Partner::Journal = &journal;
    }
    // Journal is shared by all Partners and points into this fixture. The vector is declared after
    // tw and so destroyed before it; without the reset, the pointer would dangle while the world
    // is taken down.
    void TearDown() override { Partner::Journal = nullptr; }

    Testing::TestWorld tw;
    Engine::AssetSystem* assets = nullptr;
    std::vector<std::string> journal;
};

TEST_F(SceneLoadTest, ReplacesEveryOpenSceneKeepsSurvivorsAndRunsTheHooksOfItsObjects) {
    Engine::Scene& boot = tw->CreateScene("Initial");
    // Refs rather than plain pointers, because they can still be asked after the object is gone:
    // left must turn false, curtain must not.
    Engine::Ref<Engine::SceneObject> left = &tw->CreateObject("Left behind");
    Engine::Ref<Engine::SceneObject> curtain = &tw->CreateObject("Curtain");
    curtain->MarkSurviveSceneChange();
    (void)boot;

    Engine::SceneInstance instance;
    std::string error;
    auto handle = assets->LoadScene(
        "Main", [&](Engine::SceneObject& root) { journal.push_back("inject " + root.Name()); });
    Engine::Task<void> waiting = AwaitScene(handle, instance, error);
    // Asking for the scene changes nothing yet; the old one stays active until frames are stepped.
    EXPECT_EQ(tw->ActiveSceneName(), "Initial");
    ASSERT_TRUE(StepUntil(tw, [&] { return handle.IsDone(); }));
    ASSERT_TRUE(instance) << error;

    // Injection sees every root before the first hook of any of them.
    EXPECT_EQ(journal, (std::vector<std::string>{"inject Controller", "inject Camera", "Awake Camera",
                                                 "OnEnable Camera"}));
    EXPECT_EQ(tw->ActiveSceneName(), "Main");
    EXPECT_EQ(instance.OpenedScene, tw->ActiveScene());
    EXPECT_EQ(instance.Name, "Main");
    // Controller and Camera; Lens is a child and for that reason was not passed to the injection
    // either.
    ASSERT_EQ(instance.OpenedScene->RootCount(), 2u);
    Engine::SceneObject& controller = instance.OpenedScene->RootAt(0);
    // Id 2 in the JSON has become the second root of the opened scene.
    EXPECT_EQ(controller.GetComponent<Roller>()->Target.Get(), &instance.OpenedScene->RootAt(1));
    EXPECT_EQ(instance.OpenedScene->RootAt(1).ChildAt(0).Name(), "Lens");

    // The old scene closes at the end of that frame; the survivor stays.
    EXPECT_EQ(tw->FindScene("Initial"), nullptr);
    EXPECT_FALSE(left);
    EXPECT_TRUE(curtain);
    EXPECT_TRUE(assets->IsOpen(instance));
}

TEST_F(SceneLoadTest, UnloadingAnInstanceClosesItsSceneAndReleasesItsAsset) {
    tw->CreateScene("Initial");
    auto first = assets->LoadScene("Main");
    ASSERT_TRUE(StepUntil(tw, [&] { return first.IsDone(); }));
    // The instance holds the asset by itself, so "Main" stays cached after the handle is released
    // and even after its scene has been replaced.
    Engine::SceneInstance main = first.Result();
    first.Release();
    auto second = assets->LoadScene("Other");
    ASSERT_TRUE(StepUntil(tw, [&] { return second.IsDone(); }));

    // Replaced already: unloading it again is harmless and lets go of its asset.
    EXPECT_FALSE(assets->IsOpen(main));
    EXPECT_TRUE(assets->IsCached("Main"));
    assets->UnloadScene(main);
    // The variable main still exists here, so it is the unload that lets go of the asset, not the
    // end of the last copy.
    EXPECT_FALSE(assets->IsCached("Main"));

    Engine::SceneInstance other = second.Result();
    second.Release();
    assets->UnloadScene(other);
    // An unloaded scene closes at the end of a frame, so one step is needed before it can no
    // longer be found.
    tw.Step();
    EXPECT_EQ(tw->FindScene("Other"), nullptr);
    EXPECT_FALSE(assets->IsCached("Other"));
}

TEST_F(SceneLoadTest, AFailedSceneLoadLeavesTheOpenScenesAlone) {
    tw->CreateScene("Initial");
    Engine::SceneInstance instance;
    std::string error;
    auto handle = assets->LoadScene("Missing");
    Engine::Task<void> waiting = AwaitScene(handle, instance, error);
    ASSERT_TRUE(StepUntil(tw, [&] { return handle.IsDone(); }));
    EXPECT_TRUE(handle.Failed());
    // The whole message is compared, including the word "scene", which the message of a plain
    // asset load does not have.
    EXPECT_EQ(error, "cannot load scene 'Missing': no asset with this address in the catalog");
    // Replacing starts only once the new scene has loaded, so a failure leaves the old one active.
    EXPECT_EQ(tw->ActiveSceneName(), "Initial");
}

}  // namespace
