// The opening camera hands over to the game camera once, the wait after its first frame.

#include "Gameplay/SwitchVirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/VirtualCamera.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

struct Opening {
    Testing::TestWorld Tw{0.1f};
    Engine::SceneObject& Start = Tw->CreateObject("Opening View");
    Engine::SceneObject& Game = Tw->CreateObject("Game View");
    Engine::SceneObject* Switch = nullptr;

    explicit Opening(float wait) {
        auto& start = Start.AddComponent<Engine::VirtualCamera>();
        auto& game = Game.AddComponent<Engine::VirtualCamera>();
        Game.SetActive(false);
        auto detached = Engine::World::CreateDetached("Camera Switch");
        Testing::FieldSetter()
            .Set("_virtualCameraStart", &start)
            .Set("_virtualCameraGame", &game)
            .Set("_durationWait", wait)
            .ApplyTo(detached->AddComponent<Gameplay::SwitchVirtualCamera>());
        Switch = &Tw->Attach(std::move(detached));
    }
};

TEST(SwitchVirtualCamera, HandsOverOnceTheWaitAfterItsFirstFrame) {
    Opening o(0.5f);
    o.Tw.Step(4);  // the first frame runs Start; 0.4 s have passed since
    EXPECT_TRUE(o.Start.ActiveSelf());
    EXPECT_FALSE(o.Game.ActiveSelf());
    o.Tw.Step(2);
    EXPECT_FALSE(o.Start.ActiveSelf()) << "the opening view goes off";
    EXPECT_TRUE(o.Game.ActiveSelf()) << "the game view comes on";

    // Put back by hand, and the switch itself switched off and on: it never runs again.
    o.Start.SetActive(true);
    o.Game.SetActive(false);
    o.Switch->SetActive(false);
    o.Tw.Step();
    o.Switch->SetActive(true);
    o.Tw.Step(20);
    EXPECT_TRUE(o.Start.ActiveSelf());
    EXPECT_FALSE(o.Game.ActiveSelf());
}

TEST(SwitchVirtualCamera, ALevelDestroyedDuringTheWaitIsLeftAlone) {
    Opening o(0.5f);
    o.Tw.Step(2);
    o.Tw->Destroy(*o.Switch);
    o.Tw->Destroy(o.Game);
    o.Tw.Step(10);
    EXPECT_TRUE(o.Start.ActiveSelf()) << "no switch left to hand over";
}

}  // namespace
