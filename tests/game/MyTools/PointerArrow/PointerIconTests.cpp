// The icon: Show tweens the scale over 0.5 s and calls back once, asking for the state it already
// has does nothing; SetPosition only while shown; the glide by _smooth clamped to 0..1; destroying
// at once when hidden, after the shrink when shown.

#include "tests/game/MyTools/PointerArrow/PointerArrowKit.h"

#include <gtest/gtest.h>

namespace {

using Testing::PointerArrowKit;

// A new icon, registered for a target off to the right (the controller stays inactive).
PointerArrowKit::Icon& NewIcon(PointerArrowKit& kit) {
    kit.Arrows->AddTarget(&kit.MakeTarget({100, 0, 10}));
    return kit.IconOf(kit.Arrows->Targets().size() - 1);
}

TEST(PointerIcon, WakesHiddenAtItsParentsCentreAndShowCallsBackOnceAfterHalfASecond) {
    PointerArrowKit kit;
    auto& icon = NewIcon(kit);
    EXPECT_EQ(icon.GetTransform().LocalScale(), Engine::Vec3(0.0f));
    EXPECT_EQ(icon.GetTransform().LocalPosition(), Engine::Vec3(0.0f));
    int calls = 0;
    icon.Show(false, [&] { ++calls; });
    kit.Tw.StepSeconds(1.0f);
    EXPECT_EQ(calls, 0) << "the state it already had: nothing, no callback";
    icon.Show(true, [&] { ++calls; });
    kit.Tw.StepSeconds(0.45f);
    EXPECT_EQ(calls, 0);
    icon.Show(true, [&] { calls += 10; });
    kit.Tw.StepSeconds(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(icon.GetTransform().LocalScale().x, 1.0f);
}

TEST(PointerIcon, SetPositionCountsOnlyWhileShownAndTheGlideIsClamped) {
    struct Case {
        float Smooth;
        float AfterOneFrame;  // x, starting from 0 towards 100
    };
    const Case cases[] = {{0.5f, 50.0f}, {2.0f, 100.0f}, {-1.0f, 0.0f}, {0.9f, 90.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Smooth);
        PointerArrowKit kit(false, c.Smooth);
        auto& icon = NewIcon(kit);
        kit.Tw.Step();
        const Engine::Vec3 start = icon.GetTransform().Position();
        icon.SetPosition(start + Engine::Vec3(100, 0, 0), Engine::EulerToQuat({0, 0, 90}));
        EXPECT_EQ(icon.TargetPosition(), Engine::Vec3(0.0f)) << "hidden: ignored";
        icon.Show(true, {});
        icon.SetPosition(start + Engine::Vec3(100, 0, 0), Engine::EulerToQuat({0, 0, 90}));
        EXPECT_NEAR(PointerArrowKit::ZAngle(icon), 90.0f, 1e-3f) << "the rotation at once";
        kit.Tw.Step();
        EXPECT_NEAR(icon.GetTransform().Position().x - start.x, c.AfterOneFrame, 1e-3f);
    }
}

TEST(PointerIcon, DestroyGoesAtOnceWhenHiddenAndAfterTheShrinkWhenShown) {
    PointerArrowKit kit;
    auto& hidden = NewIcon(kit);
    Engine::Ref<Engine::SceneObject> hiddenObject = &hidden.GetObject();
    hidden.DestroyPointerIcon();
    kit.Tw.Step();
    EXPECT_FALSE(hiddenObject);

    auto& shown = NewIcon(kit);
    shown.Show(true, {});
    kit.Tw.StepSeconds(0.6f);
    Engine::Ref<Engine::SceneObject> shownObject = &shown.GetObject();
    shown.DestroyPointerIcon();
    kit.Tw.StepSeconds(0.3f);
    ASSERT_TRUE(shownObject);
    EXPECT_LT(shownObject->GetTransform().LocalScale().x, 1.0f);
    kit.Tw.StepSeconds(0.3f);
    EXPECT_FALSE(shownObject);
}

}  // namespace
