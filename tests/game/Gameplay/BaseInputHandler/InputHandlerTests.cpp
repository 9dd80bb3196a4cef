// Taps through the real input path: scripted touches, the main camera's ray, the nearest volume.

#include "Gameplay/BaseInputHandler/IClickHandler.h"
#include "Gameplay/BaseInputHandler/InputHandler.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// A component that is also a click handler, so the input handler can find it on the object whose
// collider was hit.
class Clicker final : public Engine::Component, public Gameplay::BaseInputHandler::IClickHandler {
public:
    // Keeping frame numbers instead of a counter lets a test check both how often a click came and
    // when.
    std::vector<std::uint64_t> Frames;  // the frames it was clicked in
    void ClickHandler() override { Frames.push_back(GetWorld().GetTime().FrameCount()); }
};

class InputFixture : public ::testing::Test {
protected:
    Testing::TestWorld W;
    Engine::Camera* Camera = nullptr;
    Gameplay::BaseInputHandler::InputHandler* Handler = nullptr;
    Clicker* Left = nullptr;
    Clicker* Right = nullptr;

    void SetUp() override {
        // The main scene's camera over a table whose top is at y = 0.
        Engine::SceneObject& cam = W->CreateObject("Main Camera");
        cam.GetTransform().SetPosition({0, 15.5f, -10.5f});
        cam.GetTransform().SetEulerAngles({56, 0, 0});
        Camera = &cam.AddComponent<Engine::Camera>();
        Camera->SetIsMain(true);
        // Centre -0.25 and height 0.5 put the table's top at y = 0. It carries no Clicker, so a
        // tap that lands on it must reach nobody.
        Box("Table", {0, -0.25f, 0}, {9, 0.5f, 13});
        // Each box spans y 0 to 1, so the tests' aim points (-2, 1, 0) and (2, 1, 0) are the
        // middles of the two top faces.
        Left = &Box("Left", {-2, 0.5f, 0}, {1, 1, 1}).AddComponent<Clicker>();
        Right = &Box("Right", {2, 0.5f, 0}, {1, 1, 1}).AddComponent<Clicker>();
        Handler = &W->CreateObject("Input").AddComponent<Gameplay::BaseInputHandler::InputHandler>();
        W.Step();
    }

    Engine::SceneObject& Box(const char* name, Engine::Vec3 at, Engine::Vec3 size) {
        Engine::SceneObject& o = W->CreateObject(name);
        o.GetTransform().SetPosition(at);
        o.AddComponent<Engine::BoxCollider>().SetSize(size);
        return o;
    }
    // Projects through the same camera that casts the ray, so aim points stay right if the camera
    // is moved. The depth in z is dropped.
    Engine::Vec2 ScreenOf(Engine::Vec3 world) const {
        const Engine::Vec3 p = Camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    Engine::Input& Touches() { return Engine::Input::Of(W.World()); }
    std::uint64_t Frame() { return W->GetTime().FrameCount(); }
};

TEST_F(InputFixture, TapClicksTheVolumeUnderTheFingerOnceInTheFrameOfRelease) {
    // Frame() is the frame already run, so the next step is Frame() + 1. Ten steps reach four
    // frames past the release, where a repeated click would show up.
    const std::uint64_t press = Frame() + 1;
    Touches().ScriptPress(press, ScreenOf({-2, 1, 0}));
    Touches().ScriptRelease(press + 5, ScreenOf({-2, 1, 0}));
    W.Step(10);
    ASSERT_EQ(Left->Frames.size(), 1u);
    EXPECT_EQ(Left->Frames[0], press + 5);
    EXPECT_TRUE(Right->Frames.empty());
}

TEST_F(InputFixture, DragEndingOnAnotherVolumeClicksTheOneUnderTheRelease) {
    const std::uint64_t f = Frame() + 1;
    Touches().ScriptPress(f, ScreenOf({-2, 1, 0}));
    Touches().ScriptMove(f + 1, ScreenOf({0, 1, 0}));
    Touches().ScriptRelease(f + 2, ScreenOf({2, 1, 0}));
    W.Step(5);
    EXPECT_TRUE(Left->Frames.empty());
    EXPECT_EQ(Right->Frames.size(), 1u);
}

// The first finger stays down through the first check, so neither volume may be clicked yet. Its
// own release afterwards must still click, which shows that the second finger did not end the
// first one's press.
TEST_F(InputFixture, OnlyTheFirstFingerCounts) {
    const std::uint64_t f = Frame() + 1;
    Touches().ScriptPress(f, ScreenOf({-2, 1, 0}), 0);
    Touches().ScriptPress(f, ScreenOf({2, 1, 0}), 1);
    Touches().ScriptRelease(f + 2, ScreenOf({2, 1, 0}), 1);  // the second finger lifts: nothing
    W.Step(4);
    EXPECT_TRUE(Right->Frames.empty());
    EXPECT_TRUE(Left->Frames.empty());
    Touches().ScriptRelease(Frame() + 1, ScreenOf({-2, 1, 0}), 0);
    W.Step(2);
    EXPECT_EQ(Left->Frames.size(), 1u);
}

TEST_F(InputFixture, InactiveHandlerIgnoresTaps) {
    Handler->SetIsActive(false);
    Touches().ScriptTap(Frame() + 1, ScreenOf({-2, 1, 0}));
    W.Step(3);
    EXPECT_TRUE(Left->Frames.empty());
}

struct MissCase {
    const char* Name;
    Engine::Vec3 Aim;
};

class Misses : public InputFixture, public ::testing::WithParamInterface<MissCase> {};

TEST_P(Misses, ClickNothing) {
    // Scenery without a handler stands in front of the left volume.
    Box("Vase", {-2, 1.5f, -1.2f}, {1.2f, 3, 0.4f});
    W.Step();
    Touches().ScriptTap(Frame() + 1, ScreenOf(GetParam().Aim));
    W.Step(3);
    EXPECT_TRUE(Left->Frames.empty());
    EXPECT_TRUE(Right->Frames.empty());
}

INSTANTIATE_TEST_SUITE_P(Taps, Misses,
                         ::testing::Values(MissCase{"OnTheBareTable", {0, 0, 3}},
                                           MissCase{"IntoTheSky", {0, 30, 60}},
                                           MissCase{"OnSceneryInFront", {-2, 1, 0}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Uses a bare world instead of the fixture, because the fixture always makes a main camera.
TEST(InputHandlerCamera, WithoutAMainCameraItSaysSoAndTapsDoNothing) {
    Testing::TestWorld w;
    w->CreateObject("Input").AddComponent<Gameplay::BaseInputHandler::InputHandler>();
    Engine::Input::Of(w.World()).ScriptTap(1, {270, 480});
    w.Step(3);
    EXPECT_TRUE(w.Log().Contains("no main camera"));
}

}  // namespace
