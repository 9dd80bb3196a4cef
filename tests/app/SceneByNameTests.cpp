// Opening a scene of the content by name (unroll --scene NAME): the names there are, an unknown
// name refused with the list, the option refused beside --autoplay, and each demo scene of the
// tool kit run headless long enough to see its tool do what its page promises.

#include "MyTools/PointerArrow/BasePointerArrow/PointerArrowController.h"
#include "MyTools/Queue/QueueController.h"
#include "MyTools/RandomSpawn/RandomSpawnObject.h"
#include "app/ExitCode.h"
#include "app/GameSetup.h"
#include "app/HostOptions.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

const std::vector<std::string> Demos = {"PointerArrowDemo", "OnboardingArrowDemo", "QueueDemo",
                                        "RandomSpawnDemo"};

TEST(SceneByName, TheContentListsItsScenesAndAnUnknownNameIsRefusedWithThem) {
    const std::vector<std::string> names = App::GameSetup::SceneNames(Testing::ContentDir());
    std::vector<std::string> expected = {"Initial", "Main"};
    expected.insert(expected.end(), Demos.begin(), Demos.end());
    EXPECT_EQ(names, expected);

    std::ostringstream err;
    EXPECT_FALSE(App::GameSetup::CheckSceneName(Testing::ContentDir(), "QueueDemo", err).has_value());
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(App::GameSetup::CheckSceneName(Testing::ContentDir(), "Levels/Level 1.prefab", err),
              App::ExitCode::BadUse)
        << "a template is not a scene";
    EXPECT_NE(err.str().find("no scene 'Levels/Level 1.prefab'"), std::string::npos);
    EXPECT_NE(err.str().find("Initial Main PointerArrowDemo"), std::string::npos) << err.str();

    Testing::TestWorld tw;
    EXPECT_EQ(App::GameSetup::CheckSceneName(tw.TempDir(), "Main", err), App::ExitCode::CannotStart)
        << "no catalog";
}

TEST(SceneByName, TheOptionCannotGoWithAutoplay) {
    App::HostOptions options;
    const char* withScene[] = {"unroll", "--scene", "QueueDemo"};
    EXPECT_FALSE(App::ParseHostOptions(3, const_cast<char**>(withScene), options).has_value());
    EXPECT_EQ(options.Scene, "QueueDemo");
    App::HostOptions refused;
    const char* both[] = {"unroll", "--scene", "QueueDemo", "--autoplay", "3"};
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(App::ParseHostOptions(5, const_cast<char**>(both), refused), 2);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
}

struct Demo {
    Testing::TestWorld Tw;
    explicit Demo(const std::string& scene) {
        Tw->GetApplication().SetContentPath(Testing::ContentDir());
        Tw->GetApplication().SetPersistentDataPath(Tw.TempDir());
        App::GameSetup::Start(Tw.World(), scene);
    }
    // Steps for this many seconds of game time, waiting for the asset worker before each frame.
    void Play(float seconds) {
        Engine::AssetSystem& assets = *Tw->FindModule<Engine::AssetSystem>();
        const int frames = static_cast<int>(seconds / Tw.Dt() + 0.5f);
        for (int i = 0; i < frames; ++i) {
            assets.WaitForWorker();
            Tw.Step();
        }
    }
    template <class T>
    T* Find() {
        T* found = nullptr;
        std::function<void(Engine::SceneObject&)> walk = [&](Engine::SceneObject& o) {
            if (found == nullptr) {
                found = o.GetComponent<T>();
            }
            for (std::size_t i = 0; i < o.ChildCount() && found == nullptr; ++i) {
                walk(o.ChildAt(i));
            }
        };
        const Engine::Scene& scene = *Tw->ActiveScene();
        for (std::size_t i = 0; i < scene.RootCount() && found == nullptr; ++i) {
            walk(scene.RootAt(i));
        }
        return found;
    }
};

TEST(SceneByName, EachDemoOpensAndIsReadyWithoutTheStartUpChain) {
    for (const std::string& scene : Demos) {
        SCOPED_TRACE(scene);
        Demo demo(scene);
        demo.Play(0.5f);
        EXPECT_TRUE(demo.Tw->GetApplication().IsReady());
        EXPECT_FALSE(demo.Tw->GetApplication().FatalError().has_value());
        ASSERT_NE(demo.Tw->ActiveScene(), nullptr);
        EXPECT_EQ(demo.Tw->ActiveScene()->Name(), scene);
        EXPECT_EQ(demo.Tw.Log().CountContaining("error: "), 0u);
        EXPECT_EQ(demo.Tw.Log().CountContaining("warning: "), 0u);
    }
}

TEST(SceneByName, TheQueueDemoFillsItsPlacesAndMovesUpWhenTheFrontLeaves) {
    Demo demo("QueueDemo");
    demo.Play(0.5f);
    auto* queue = demo.Find<MyTools::Queue::QueueController>();
    ASSERT_NE(queue, nullptr);
    demo.Play(5.6f);  // a cube a second: five, and the queue is full
    EXPECT_EQ(queue->Items().size(), 5u);
    EXPECT_FALSE(queue->HasQueuePlace());
    demo.Play(2.2f);  // the first leaves 7 s after it came
    EXPECT_EQ(queue->Items().size(), 4u);
    EXPECT_EQ(queue->Items().back().IndexPlace, 3) << "everyone moved up a place";
}

TEST(SceneByName, TheSpawnerDemoHopsOutABoxForEachPressOfItsButton) {
    Demo demo("RandomSpawnDemo");
    demo.Play(0.1f);
    // A player's tap on the button, before the demo presses it by itself at 0.5 s.
    auto* button = demo.Find<Engine::Button>();
    ASSERT_NE(button, nullptr);
    const Engine::Rect rect = button->GetObject().GetComponent<Engine::UiRect>()->ScreenRect();
    Engine::Input::Of(demo.Tw.World()).ScriptTap(demo.Tw->GetTime().FrameCount() + 1, rect.Center());
    demo.Play(1.5f);  // the tap's box landed a second after it, the demo's one at 1.5 s
    EXPECT_EQ(demo.Tw.Log().CountContaining("Finish spawn"), 2u);
    demo.Play(11.3f);  // 12.9 s in: presses at 0.5 s and every 1.5 s after (give or take a frame)
    EXPECT_EQ(demo.Tw.Log().CountContaining("Finish spawn"), 9u);
    const Engine::Scene& scene = *demo.Tw->ActiveScene();
    int boxes = 0;
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        boxes += scene.RootAt(i).GetComponent<MyTools::RandomSpawn::RandomSpawnObject>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(boxes, 4) << "each box goes 5 s after its press: the last four are left";
}

TEST(SceneByName, ThePointerDemoLosesTheTargetItDestroys) {
    Demo demo("PointerArrowDemo");
    demo.Play(1.0f);
    auto* arrows = demo.Find<MyTools::PointerArrow::BasePointerArrow::PointerArrowController>();
    ASSERT_NE(arrows, nullptr);
    EXPECT_TRUE(arrows->IsActive());
    EXPECT_EQ(arrows->Targets().size(), 5u);
    demo.Play(6.0f);
    EXPECT_EQ(arrows->Targets().size(), 4u);
}

}  // namespace
