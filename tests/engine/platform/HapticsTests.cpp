// Desktop haptics: plays are recorded; the view shakes for a moment and is put back exactly.

#include "engine/core/SceneObject.h"
#include "engine/platform/DesktopHaptics.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using Engine::HapticPreset;

// Nothing is stepped here, so Played() must be filled by PlayPreset itself, and the exact vector
// comparison also catches a duplicate or a swapped order.
TEST(DesktopHaptics, RecordsEveryPresetInOrder) {
    Testing::TestWorld tw;
    Engine::DesktopHaptics haptics(tw.World());
    haptics.PlayPreset(HapticPreset::MediumImpact);
    haptics.PlayPreset(HapticPreset::Success);
    EXPECT_EQ(haptics.Played(),
              (std::vector<HapticPreset>{HapticPreset::MediumImpact, HapticPreset::Success}));
}

TEST(DesktopHaptics, ShakesTheTargetOnlyWhileDrawingAndOnlyBriefly) {
    Testing::TestWorld tw;
    Engine::DesktopHaptics haptics(tw.World());
    Engine::SceneObject& camera = tw->CreateObject("Camera");
    camera.GetTransform().SetLocalPosition({1, 2, 3});
    haptics.SetShakeTarget(&camera);

    // Written by the Render callback below through its reference capture, so it holds the position
    // as drawn in the latest frame, while the camera's own transform can only be read between
    // steps.
    Engine::Vec3 seenInRender{0.0f};
    tw->AddPhaseCallback(Engine::FramePhase::Render,
                         [&] { seenInRender = camera.GetTransform().Position(); });

    haptics.PlayPreset(HapticPreset::MediumImpact);
    tw.Step();
    EXPECT_TRUE(haptics.IsShaking());
    EXPECT_GT(glm::length(seenInRender - Engine::Vec3(1, 2, 3)), 0.0f) << "the frame is drawn shaken";
    // The offset's length has to stay above zero and at most ShakeAmplitude, so the direction of
    // the shake is left free and only its reach is checked.
    EXPECT_LE(glm::length(seenInRender - Engine::Vec3(1, 2, 3)), Engine::DesktopHaptics::ShakeAmplitude);
    EXPECT_EQ(camera.GetTransform().Position(), Engine::Vec3(1, 2, 3)) << "logic never sees the offset";

    // The extra 0.05 s is three frames at 60 frames per second, enough that the shake has surely
    // run out and the last Render callback saw an undisturbed frame.
    tw.StepSeconds(Engine::DesktopHaptics::ShakeDuration + 0.05f);
    EXPECT_FALSE(haptics.IsShaking());
    // Compared without tolerance, because repeated shaking and restoring must leave no drift
    // behind.
    EXPECT_EQ(seenInRender, Engine::Vec3(1, 2, 3));
}

TEST(DesktopHaptics, AMoveOfTheTargetDuringTheFrameIsKept) {
    Testing::TestWorld tw;
    Engine::DesktopHaptics haptics(tw.World());
    Engine::SceneObject& camera = tw->CreateObject("Camera");
    haptics.SetShakeTarget(&camera);
    // A camera blend that writes the transform after the shake was applied.
    tw->AddPhaseCallback(Engine::FramePhase::LateUpdate, [&] {
        // This writes an absolute position without any shake offset in it, so putting the camera
        // back must not simply restore the position saved before the shake.
        camera.GetTransform().SetLocalPosition({5, 0, 0});
    });
    haptics.PlayPreset(HapticPreset::HeavyImpact);
    tw.Step();
    // The camera started at the origin; a blind restore would give 0, 0, 0 here instead of 5, 0,
    // 0.
    EXPECT_EQ(camera.GetTransform().LocalPosition(), Engine::Vec3(5, 0, 0));
}

TEST(DesktopHaptics, ADestroyedTargetIsSurvived) {
    Testing::TestWorld tw;
    Engine::DesktopHaptics haptics(tw.World());
    Engine::SceneObject& camera = tw->CreateObject("Camera");
    haptics.SetShakeTarget(&camera);
    tw->Destroy(camera);
    // Destroy takes effect with a step, so the target is gone before the preset is played.
    tw.Step();
    haptics.PlayPreset(HapticPreset::MediumImpact);
    // Running three frames is the real check, since a stale target pointer would be used here; the
    // count below only shows that the play was still recorded.
    tw.Step(3);
    EXPECT_EQ(haptics.Played().size(), 1u);
}

TEST(DesktopHaptics, WithoutATargetShakesTheMainCamera) {
    Testing::TestWorld tw;
    Engine::DesktopHaptics haptics(tw.World());
    haptics.PlayPreset(HapticPreset::LightImpact);
    tw.Step();  // no camera at all: only recorded
    EXPECT_EQ(haptics.ShakeTarget(), nullptr);

    Engine::SceneObject& camera = tw->CreateObject("Main Camera");
    camera.AddComponent<Engine::Camera>().SetIsMain(true);
    camera.GetTransform().SetLocalPosition({0, 5, -5});
    Engine::Vec3 seenInRender{0.0f};
    tw->AddPhaseCallback(Engine::FramePhase::Render,
                         [&] { seenInRender = camera.GetTransform().Position(); });
    // The camera was made after the haptics object and after its first play, so the target has to
    // be looked up later than construction for this play to shake it.
    haptics.PlayPreset(HapticPreset::MediumImpact);
    tw.Step();
    EXPECT_EQ(haptics.ShakeTarget(), &camera);
    EXPECT_NE(seenInRender, Engine::Vec3(0, 5, -5));
    EXPECT_EQ(camera.GetTransform().Position(), Engine::Vec3(0, 5, -5));
}

}  // namespace
