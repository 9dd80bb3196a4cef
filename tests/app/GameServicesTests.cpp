// The services every host installs, and the safe area the hosts give Screen for --safe-area.

#include "app/GameSetup.h"
#include "app/HostOptions.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/CameraBrain.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/platform/DesktopHaptics.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerRouter.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using Engine::Vec3;

// Two frames are run with the same virtual camera pose: the first without a shake, the second with
// one. Only what the Render phase sees may differ between them.
TEST(GameServices, AreInstalledOnceAndTheShakeSurvivesTheCameraBrain) {
    Testing::TestWorld tw;
    App::GameSetup::InstallServices(tw.World());
    App::GameSetup::InstallServices(tw.World());  // a second call adds nothing (no assert fires)
    ASSERT_NE(tw->FindModule<Engine::PointerRouter>(), nullptr);
    ASSERT_NE(tw->FindModule<Engine::Input>(), nullptr);
    auto& haptics = tw->GetModule<Engine::DesktopHaptics>();

    Engine::SceneObject& camera = tw->CreateObject("Main Camera");
    camera.AddComponent<Engine::Camera>().SetIsMain(true);
    Engine::SceneObject& view = tw->CreateObject("Game View");
    view.GetTransform().SetPosition({0, 10, -8});
    view.AddComponent<Engine::VirtualCamera>();
    Vec3 seenInRender{0.0f};
    // Samples the camera while the frame is being rendered. Reading the transform after Step would
    // miss the shake, because by then the camera is back at the pose the brain gave it.
    tw->AddPhaseCallback(Engine::FramePhase::Render,
                         [&] { seenInRender = camera.GetTransform().Position(); });

    tw.Step();
    EXPECT_EQ(seenInRender, Vec3(0, 10, -8)) << "the brain drives the main camera";
    haptics.PlayPreset(Engine::HapticPreset::HeavyImpact);
    tw.Step();
    EXPECT_NE(seenInRender, Vec3(0, 10, -8)) << "the shake goes on after the brain has placed the camera";
    // The offset is bounded as a vector length, so the camera may move along several axes but not
    // further than ShakeAmplitude in total.
    EXPECT_LE(glm::length(seenInRender - Vec3(0, 10, -8)), Engine::DesktopHaptics::ShakeAmplitude);
    // The shake must not stay in the transform, or offsets would add up frame after frame.
    EXPECT_EQ(camera.GetTransform().Position(), Vec3(0, 10, -8));
}

struct SafeAreaCase {
    App::SafeAreaInsets Insets;
    int Width, Height;
    Engine::Rect Expected;
};

// Insets are given as left, top, right, bottom, while the rectangle starts at its lower left
// corner. With 88 on top and 34 below, a height of 960 leaves 960 - 88 - 34 = 838, starting at y =
// 34. Insets of 400 + 400 on a width of 540 would give -260, which is held at 0.
class SafeAreaFromInsets : public ::testing::TestWithParam<SafeAreaCase> {};

TEST_P(SafeAreaFromInsets, LeavesTheRectangleBetweenTheInsets) {
    const SafeAreaCase& c = GetParam();
    EXPECT_EQ(App::SafeAreaRect(c.Insets, c.Width, c.Height), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SafeAreaFromInsets,
                         ::testing::Values(SafeAreaCase{{0, 0, 0, 0}, 540, 960, {0, 0, 540, 960}},
                                           // a notch on top and a home bar below: y counts from the bottom
                                           SafeAreaCase{{0, 88, 0, 34}, 540, 960, {0, 34, 540, 838}},
                                           SafeAreaCase{{10, 0, 30, 0}, 540, 960, {10, 0, 500, 960}},
                                           // insets bigger than the screen leave nothing, never less
                                           SafeAreaCase{{400, 600, 400, 600}, 540, 960, {400, 600, 0, 0}}));

}  // namespace
