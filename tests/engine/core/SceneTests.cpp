// Named scenes, the active scene, replacement with survivors, unloading.

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Builds scenes in a test world, replaces, unloads or shuts them down, and checks which objects
// die, when, and where survivors end up. Replacing or unloading returns with the old objects still
// alive, and the next Step destroys them, whereas Shutdown does so before it returns. A component
// counts its OnDestroy calls into an integer of the test, which is declared before the world so
// that it is still there when the world goes.
class DestroyCounter final : public Engine::Component {
public:
    // Must point at a counter before the object dies, as OnDestroy writes through it.
    int* Count = nullptr;
    void OnDestroy() override { ++*Count; }
};

TEST(Scene, FirstSceneIsActiveAndNamed) {
    Testing::TestWorld tw;
    EXPECT_EQ(tw->ActiveSceneName(), "");
    Engine::Scene& initial = tw->CreateScene("Initial");
    tw->CreateScene("Other");
    EXPECT_EQ(tw->ActiveSceneName(), "Initial");
    Engine::SceneObject& o = tw->CreateObject("Thing");
    EXPECT_EQ(o.GetScene(), &initial);
    EXPECT_EQ(tw->FindScene("Other")->Name(), "Other");
}

TEST(Scene, ReplacingScenesKeepsOnlySurvivors) {
    int destroyed = 0;
    Testing::TestWorld tw;
    tw->CreateScene("Initial");
    Engine::SceneObject& keeper = tw->CreateObject("Curtain");
    keeper.AddComponent<DestroyCounter>().Count = &destroyed;
    keeper.CreateChild("Panel").MarkSurviveSceneChange();  // marks the root
    Engine::SceneObject& doomed = tw->CreateObject("Level");
    doomed.AddComponent<DestroyCounter>().Count = &destroyed;
    Engine::Ref<Engine::SceneObject> keeperRef = &keeper;
    Engine::Ref<Engine::SceneObject> doomedRef = &doomed;

    Engine::Scene& main = tw->ReplaceScenes("Main");
    EXPECT_EQ(tw->ActiveSceneName(), "Main");
    EXPECT_TRUE(doomedRef) << "old scenes close at the end of the frame";
    tw.Step();
    EXPECT_FALSE(doomedRef);
    EXPECT_TRUE(keeperRef);
    // Both objects count into the same integer, so 1 means that Level went and the marked Curtain
    // did not.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(tw->FindScene("Initial"), nullptr);
    // The survivor sits in the persistent scene and not in Main, which gets the objects created
    // from now on.
    EXPECT_EQ(keeper.GetScene(), &tw->PersistentScene());
    EXPECT_EQ(tw->CreateObject("New").GetScene(), &main);
}

TEST(Scene, UnloadDestroysItsObjectsAtTheEndOfTheFrame) {
    int destroyed = 0;
    Testing::TestWorld tw;
    tw->CreateScene("A");
    Engine::Scene& b = tw->CreateScene("B");
    b.CreateObject("x").AddComponent<DestroyCounter>().Count = &destroyed;
    tw->UnloadScene(b);
    EXPECT_EQ(destroyed, 0);
    tw.Step();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(tw->FindScene("B"), nullptr);
    EXPECT_EQ(tw->ActiveSceneName(), "A");
}

TEST(Scene, ShutdownTearsEverythingDownOnceThroughHandlersFirst) {
    int destroyed = 0;
    std::vector<std::string> order;
    {
        Testing::TestWorld tw;
        tw->CreateScene("Main");
        Engine::SceneObject& o = tw->CreateObject("O");
        o.AddComponent<DestroyCounter>().Count = &destroyed;
        o.MarkSurviveSceneChange();
        tw->AddShutdownHandler([&] { order.push_back("app container"); });
        tw->AddShutdownHandler([&] { order.push_back("scene container"); });
        tw->Shutdown();
        EXPECT_EQ(destroyed, 1);
        // Neither this second call nor the destructor at the end of the scope may destroy or call
        // a handler again. The handlers ran once, in reverse order of registration.
        tw->Shutdown();
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"scene container", "app container"}));
}

}  // namespace
