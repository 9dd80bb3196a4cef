// The onboarding arrow: its length from the 3D distance, its place at the fixed height, its turn
// towards the end object about the vertical only, the tiling following the length; the scroll
// restarted with one tween by each Init; Stop ending it all; a lost object logged once.

#include "MyTools/OnboardingArrow/OnboardingArrow/OnboardingArrow.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using Arrow = MyTools::OnboardingArrow::OnboardingArrow::OnboardingArrow;

// Each test builds its own ArrowWorld, gives the arrow its two objects with Init, steps the world
// so that the component's frame update runs, and reads the result back from the root's transform,
// the renderer's material and the number of running tweens. The references are created from Tw, so
// Tw has to stay the first member. The root carries the scale and position, while the way the
// texture runs is measured on the model child, which has a turn of its own.
struct ArrowWorld {
    Testing::TestWorld Tw;
    Engine::SceneObject& Start = Tw->CreateObject("Start");
    Engine::SceneObject& End = Tw->CreateObject("End");
    Engine::SceneObject& Root = Tw->CreateObject("Arrow");
    Arrow* Onboarding = nullptr;

    ArrowWorld() {
        Root.SetActive(false);  // so that Awake runs once everything is there, as from a template
        Onboarding = &Root.AddComponent<Arrow>();
        // The scroll test counts on these two seconds: half a second is a quarter of a cycle.
        Onboarding->SetDurationAnimOffset(2.0f);
        Onboarding->SetSizeXMultiplier(3.0f);
        Onboarding->SetPosY(0.1f);
        // Three different scales, so that a mix-up of axes shows, as does a y or z that Init or
        // the update overwrites.
        Root.GetTransform().SetLocalScale({1.0f, 2.0f, 4.0f});
        Engine::SceneObject& model = Root.CreateChild("Model");
        model.GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
        model.AddComponent<Engine::MeshRenderer>();
        Root.SetActive(true);
    }
    Engine::MeshRenderer& Renderer() const { return *Onboarding->Renderer(); }
    // Counts every running tween in this world; the fixture starts none itself, so the number is
    // the arrow's own.
    std::size_t Tweens() { return Engine::Tween::TweenSystem::Of(Tw.World()).RunningCount(); }
};

TEST(OnboardingArrow, StretchesFromStartToEndFlatAtItsHeight) {
    struct Case {
        const char* Name;
        Engine::Vec3 Start, End;
        float Length;  // the x scale
    };
    // The x scale is a tenth of the 3D distance: (3, 4, 0) is 5 from the origin and gives 0.5, and
    // z from 2 to -4 is 6 and gives 0.6. In the last case there is no direction to turn to, and a
    // NaN from it would fail the EXPECT_NEAR checks.
    const Case cases[] = {
        {"ten units apart: scale 1", {0, 0, 0}, {10, 0, 0}, 1.0f},
        {"different heights: the 3D distance", {0, 0, 0}, {3, 4, 0}, 0.5f},
        {"along z, off the origin", {1, 2, 2}, {1, 2, -4}, 0.6f},
        {"at the same place: no length", {2, 1, 2}, {2, 1, 2}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ArrowWorld w;
        w.Start.GetTransform().SetPosition(c.Start);
        w.End.GetTransform().SetPosition(c.End);
        w.Onboarding->Init(&w.Start, &w.End);
        w.Tw.Step();
        const Engine::Transform& t = w.Root.GetTransform();
        EXPECT_NEAR(t.LocalScale().x, c.Length, 1e-5f);
        EXPECT_EQ(t.LocalScale().y, 2.0f) << "y and z scales kept";
        EXPECT_EQ(t.LocalScale().z, 4.0f);
        EXPECT_NEAR(t.Position().x, (c.Start.x + c.End.x) * 0.5f, 1e-5f);
        // The height comes from SetPosY and not from the midpoint, which would be 2 in the case
        // with heights 0 and 4.
        EXPECT_NEAR(t.Position().y, 0.1f, 1e-5f);
        EXPECT_NEAR(t.Position().z, (c.Start.z + c.End.z) * 0.5f, 1e-5f);
        EXPECT_NEAR(w.Renderer().Material().TextureScale().x, c.Length * 3.0f, 1e-5f);
        EXPECT_EQ(w.Renderer().Material().TextureScale().y, 1.0f);
    }
}

TEST(OnboardingArrow, TurnsAboutTheVerticalOnlySoThatItsTextureRunsToTheEnd) {
    const Engine::Vec3 ends[] = {{10, 0, 0}, {-4, 3, 4}, {0, -2, -7}, {3, 8, -3}};
    for (const Engine::Vec3& end : ends) {
        ArrowWorld w;
        w.End.GetTransform().SetPosition(end);
        w.Onboarding->Init(&w.Start, &w.End);
        w.Tw.Step();
        // Start stays at the origin, so the end position itself is the direction once its height
        // is dropped. No end may lie straight above or below the origin, since normalizing a zero
        // vector gives NaN.
        const Engine::Vec3 towardsEnd = glm::normalize(Engine::Vec3(end.x, 0.0f, end.z));
        const Engine::Transform& model = w.Renderer().GetTransform();
        const Engine::Vec3 textureRuns = model.Rotation() * Engine::Vec3(1, 0, 0);
        // Both vectors have length 1, so a dot product of 1 means the same direction; the
        // tolerance lets through less than one degree.
        EXPECT_NEAR(glm::dot(textureRuns, towardsEnd), 1.0f, 1e-4f) << end.x << "," << end.z;
        EXPECT_NEAR((w.Root.GetTransform().Rotation() * Engine::Vec3(0, 1, 0)).y, 1.0f, 1e-4f) << "lies flat";
    }
}

TEST(OnboardingArrow, ScrollsTenWidthsPerCycleAndEachInitRestartsItWithOneTween) {
    ArrowWorld w;
    EXPECT_EQ(w.Tweens(), 1u) << "scrolling from the start, before any Init";
    w.Tw.StepSeconds(0.5f);
    // A quarter of the cycle's 10 widths, run towards negative x. At 5 widths a second, the
    // tolerance of 0.2 is worth 0.04 s of frame rounding.
    EXPECT_NEAR(w.Renderer().TextureOffset().x, -2.5f, 0.2f);
    w.Onboarding->Init(&w.Start, &w.End);
    // Read before any step, so Init itself has to put the offset back to zero.
    EXPECT_EQ(w.Renderer().TextureOffset(), Engine::Vec2(0.0f));
    w.Onboarding->Init(&w.End, &w.Start);
    EXPECT_EQ(w.Tweens(), 1u);
    w.Tw.StepSeconds(3.0f);  // a cycle and a half
    // One and a half cycles leave half of 10 widths; a scroll that ran on without looping would
    // stand at -15.
    EXPECT_NEAR(w.Renderer().TextureOffset().x, -5.0f, 0.2f) << "looped from 0";
    EXPECT_EQ(w.Renderer().TextureOffset().y, 0.0f);
}

TEST(OnboardingArrow, StopEndsTheScrollAndTheArrow) {
    ArrowWorld w;
    w.End.GetTransform().SetPosition({4, 0, 0});
    w.Onboarding->Init(&w.Start, &w.End);
    w.Tw.Step();
    w.Onboarding->Stop();
    EXPECT_FALSE(w.Onboarding->IsActive());
    EXPECT_FALSE(w.Root.ActiveSelf());
    EXPECT_EQ(w.Tweens(), 0u);
    // Stop only marks the object for destruction, so it can still be referred to here. The Ref
    // turns false when the object goes, whereas w.Root must not be used after the next step.
    Engine::Ref<Engine::SceneObject> root = &w.Root;
    w.Tw.Step();
    EXPECT_FALSE(root) << "destroyed";
}

TEST(OnboardingArrow, AnArrowThatLosesAnObjectSaysSoOnceAndStaysWhereItIs) {
    ArrowWorld w;
    w.End.GetTransform().SetPosition({4, 0, 0});
    w.Onboarding->Init(&w.Start, &w.End);
    w.Tw.Step();
    const Engine::Vec3 before = w.Root.GetTransform().Position();
    w.Tw->Destroy(w.End);
    // Twenty frames without the end object: a message logged per frame would be counted many
    // times.
    w.Tw.Step(20);
    EXPECT_EQ(w.Tw.Log().CountContaining("has lost its end object"), 1u);
    EXPECT_EQ(w.Root.GetTransform().Position(), before);
}

}  // namespace
