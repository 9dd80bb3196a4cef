// The controller: which targets are outside (the four side planes only, ties to the lower index),
// where their icons go and how they turn; entries of targets that switch off, come back or are
// destroyed; the pool; clean-up; and the wait, logged once, without a camera or a player.

#include "tests/game/MyTools/PointerArrow/PointerArrowKit.h"

#include "engine/core/LogCapture.h"
#include "engine/render/CameraMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Testing::PointerArrowKit;

// Most tests register targets with Init or AddTarget, call Activate, step the world and then read
// the icon through its entry in the controller's target list. The controller decides each frame
// what an icon should do, and the icon carries it out, gliding and scaling by itself, so a test
// may see the decision before its effect is complete. Steps of 0.6 s are there to outlast the
// half-second scale tween. The tests of side ties and of the on-screen turn call static functions
// directly and step nothing.
TEST(PointerArrowController, PlacesAndTurnsIconsByTheSideWhereTheLineLeavesTheView) {
    struct Case {
        const char* Name;
        Engine::Vec3 Target;
        bool Outside;
        float Angle;          // the z angle of the rotation vector used (crossed left and right)
        Engine::Vec2 Screen;  // where the icon goes, -1 for "any" on that axis
    };
    // The player is on the camera's axis, at the centre (270, 480) of the screen. Lines to targets
    // straight beside, above or below it therefore leave through the middle of an edge: the left
    // one at (0, 480), the top one at (270, 960).
    const Case cases[] = {
        {"inside", {1, 1, 20}, false, 0, {-1, -1}},
        {"beyond the far plane, between the sides", {0, 0, 500}, false, 0, {-1, -1}},
        {"at the player", {0, 0, 10}, false, 0, {-1, -1}},
        {"left: uses Right", {-100, 0, 10}, true, 20, {0, 480}},
        {"right: uses Left", {100, 0, 10}, true, 10, {540, 480}},
        {"bottom: uses Down", {0, -100, 10}, true, 30, {270, 0}},
        {"top: uses Up", {0, 100, 10}, true, 40, {270, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PointerArrowKit kit;
        auto& target = kit.MakeTarget(c.Target);
        kit.Arrows->Init({Engine::Ref<PointerArrowKit::ITarget>(&target)}, kit.Player);
        kit.Arrows->Activate(true);
        kit.Tw.Step();
        auto& icon = kit.IconOf(0);
        EXPECT_TRUE(icon.IsShow()) << "Activate shows every icon";
        if (!c.Outside) {
            // Zero is the value the icon woke with, so it shows that no SetPosition reached it.
            // The angle and screen columns mean nothing for such a case, hence the continue.
            EXPECT_EQ(icon.TargetPosition(), Engine::Vec3(0.0f)) << "an inside target gives no instruction";
            continue;
        }
        EXPECT_NEAR(PointerArrowKit::ZAngle(icon), c.Angle, 1e-3f);
        EXPECT_NEAR(icon.TargetPosition().x, c.Screen.x, 0.5f);
        EXPECT_NEAR(icon.TargetPosition().y, c.Screen.y, 0.5f);
        EXPECT_NEAR(icon.GetTransform().Position().x, c.Screen.x, 0.5f) << "smooth 1 glides all the way";
    }
}

TEST(PointerArrowController, AlwaysShowPutsAnInsideIconOnItsTargetPointingFromThePlayer) {
    PointerArrowKit kit(/*alwaysShow=*/true);
    // At the same depth as the player and offset by (3, 3), so the direction on screen has equal
    // parts right and up, which is 45 degrees.
    auto& target = kit.MakeTarget({3, 3, 10});
    kit.Arrows->Init({Engine::Ref<PointerArrowKit::ITarget>(&target)}, kit.Player);
    kit.Arrows->Activate(true);
    kit.Tw.Step();
    const Engine::CameraView view = kit.Camera->View();
    const Engine::Vec3 onScreen = Engine::CameraMath::WorldToScreenPoint(view, {3, 3, 10});
    auto& icon = kit.IconOf(0);
    EXPECT_NEAR(icon.TargetPosition().x, onScreen.x, 1e-2f);
    EXPECT_NEAR(icon.TargetPosition().y, onScreen.y, 1e-2f);
    EXPECT_NEAR(PointerArrowKit::ZAngle(icon), 45.0f, 1e-2f) << "up and to the right of the player";
}

TEST(PointerArrowController, TiesBetweenSidesGoToTheLowerIndex) {
    // A square view volume one unit from the axis on every side, and rays through its corners.
    Engine::FrustumPlanes planes{};
    // Each plane is an inward normal n and a distance d, with n·p + d = 0 on the plane: {1, 0, 0}
    // with 1 gives x = -1. The indices 0 to 3 are the side numbers that NearestSide returns.
    planes[0] = {{1, 0, 0}, 1};   // left:   x = -1
    planes[1] = {{-1, 0, 0}, 1};  // right:  x = 1
    planes[2] = {{0, 1, 0}, 1};   // bottom: y = -1
    planes[3] = {{0, -1, 0}, 1};  // top:    y = 1
    struct Case {
        Engine::Vec3 Direction;
        int Side;
    };
    // A ray through a corner meets two sides at the same distance: (1, -1) reaches right (1) and
    // bottom (2) together, and 1 wins. The last ray runs parallel to all four, meets none, and
    // still gets side 0.
    const Case cases[] = {{{-1, -1, 0}, 0}, {{1, 1, 0}, 1}, {{-1, 1, 0}, 0}, {{1, -1, 0}, 1}, {{0, 0, 1}, 0}};
    for (const Case& c : cases) {
        Engine::Ray ray;
        ray.Direction = glm::normalize(c.Direction);
        // Starts at a value no case expects, so a call that leaves side unwritten fails, even when
        // no plane is hit.
        int side = -1;
        const float distance = PointerArrowKit::Controller::NearestSide(planes, ray, side);
        EXPECT_EQ(side, c.Side) << c.Direction.x << "," << c.Direction.y;
        if (c.Direction.z == 0.0f) {
            // From the origin to a corner such as (1, 1) is the square root of 2.
            EXPECT_NEAR(distance, std::sqrt(2.0f), 1e-5f);
        } else {
            EXPECT_TRUE(std::isinf(distance)) << "no side ahead";
        }
    }
    // There is no side 7; an index out of range gives the identity rotation, written with w first.
    EXPECT_EQ(PointerArrowKit::Controller::IconRotation(PointerArrowKit::Rotations(), 7),
              Engine::Quat(1, 0, 0, 0));
}

TEST(PointerArrowController, ASwitchedOffTargetKeepsItsEntryAndItsIconComesBack) {
    PointerArrowKit kit;
    auto& target = kit.MakeTarget({100, 0, 10});
    kit.Arrows->Init({Engine::Ref<PointerArrowKit::ITarget>(&target)}, kit.Player);
    kit.Arrows->Activate(true);
    kit.Tw.StepSeconds(0.6f);
    auto& icon = kit.IconOf(0);
    EXPECT_FLOAT_EQ(icon.GetTransform().LocalScale().x, 1.0f);
    // Switching off is not destroying: the entry stays in the list, so the same icon can be shown
    // again later.
    target.GetObject().SetActive(false);
    kit.Tw.Step();
    // The shown flag drops as soon as the controller sees the inactive target, while the scale
    // needs its half second to reach 0.
    EXPECT_FALSE(icon.IsShow());
    ASSERT_EQ(kit.Arrows->Targets().size(), 1u);
    kit.Tw.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(icon.GetTransform().LocalScale().x, 0.0f) << "shrunk";
    target.GetObject().SetActive(true);
    kit.Tw.StepSeconds(0.6f);
    EXPECT_TRUE(icon.IsShow());
    EXPECT_FLOAT_EQ(icon.GetTransform().LocalScale().x, 1.0f) << "grown again";
}

TEST(PointerArrowController, ADestroyedTargetLosesItsEntryAndItsIconShrinksThenGoes) {
    PointerArrowKit kit;
    auto& stays = kit.MakeTarget({-100, 0, 10});
    auto& goes = kit.MakeTarget({100, 0, 10});
    kit.Arrows->Init(
        {Engine::Ref<PointerArrowKit::ITarget>(&stays), Engine::Ref<PointerArrowKit::ITarget>(&goes)},
        kit.Player);
    kit.Arrows->Activate(true);
    // Lets both icons reach full size, so that a scale below 1 further down can only come from the
    // shrink.
    kit.Tw.StepSeconds(0.6f);
    // Taken while the entry still exists, since afterwards the icon can no longer be reached
    // through the target list.
    Engine::Ref<Engine::SceneObject> goneIcon = &kit.IconOf(1).GetObject();
    kit.Tw->Destroy(goes.GetObject());
    kit.Tw.Step(3);  // gone at the end of this frame, the entry goes in the next, the shrink starts after
    ASSERT_EQ(kit.Arrows->Targets().size(), 1u);
    // The entry left over is the first target's, so the removal took the right one and not merely
    // the last or the first.
    EXPECT_EQ(kit.Arrows->Targets()[0].Target.Get(), static_cast<PointerArrowKit::ITarget*>(&stays));
    ASSERT_TRUE(goneIcon) << "still shrinking";
    EXPECT_LT(goneIcon->GetTransform().LocalScale().x, 1.0f);
    kit.Tw.StepSeconds(0.6f);
    EXPECT_FALSE(goneIcon) << "destroyed after the shrink";
}

TEST(PointerArrowController, InitSkipsTargetsAlreadyGoneAndKeepsEarlierEntries) {
    PointerArrowKit kit;
    auto& a = kit.MakeTarget({100, 0, 10});
    auto& b = kit.MakeTarget({-100, 0, 10});
    kit.Arrows->AddTarget(&a);
    kit.Tw->Destroy(b.GetObject());
    // The object is destroyed at the end of the frame, so the Ref is made while b is still there
    // and reads as gone after the step. Init also gets a Ref that never pointed at anything; both
    // are skipped.
    Engine::Ref<PointerArrowKit::ITarget> gone = &b;
    kit.Tw.Step();
    kit.Arrows->Init({gone, Engine::Ref<PointerArrowKit::ITarget>()}, kit.Player);
    // The one entry is a's, added before Init: Init appends to the list and does not replace it.
    EXPECT_EQ(kit.Arrows->Targets().size(), 1u);
    EXPECT_FALSE(kit.Arrows->IsActive()) << "Init does not activate";
}

TEST(PointerArrowController, WarmUpFillsThePoolSoThatAddTargetMakesNoIcon) {
    PointerArrowKit kit;
    kit.Arrows->WarmUp(3);
    // Zero and negative counts add nothing, so the pool stays at 3.
    kit.Arrows->WarmUp(0);
    kit.Arrows->WarmUp(-2);
    EXPECT_EQ(kit.Arrows->PoolSize(), 3u);
    // Counts the canvas's children, pooled icons included. Taking an icon out of the pool leaves
    // this number alone, and only a new icon raises it.
    EXPECT_EQ(kit.IconCount(), 3u);
    for (int i = 0; i < 3; ++i) {
        kit.Arrows->AddTarget(&kit.MakeTarget({100, 0, 10}));
    }
    EXPECT_EQ(kit.IconCount(), 3u) << "nothing instantiated";
    EXPECT_EQ(kit.Arrows->PoolSize(), 0u);
    kit.Arrows->AddTarget(&kit.MakeTarget({100, 0, 10}));
    EXPECT_EQ(kit.IconCount(), 4u) << "an empty pool instantiates";
}

TEST(PointerArrowController, CleanUpEmptiesListAndPoolAndShownIconsShrinkFirst) {
    PointerArrowKit kit;
    kit.Arrows->WarmUp(2);
    // Takes one of the two pooled icons, which leaves one icon in use and one still in the pool
    // for CleanUp to deal with.
    kit.Arrows->AddTarget(&kit.MakeTarget({100, 0, 10}));
    kit.Arrows->Activate(true);
    kit.Tw.StepSeconds(0.6f);
    kit.Arrows->CleanUp();
    // List and pool are empty as soon as CleanUp returns, although the shown icon's object lives
    // on until its shrink ends.
    EXPECT_TRUE(kit.Arrows->Targets().empty());
    EXPECT_EQ(kit.Arrows->PoolSize(), 0u);
    kit.Tw.Step();
    EXPECT_EQ(kit.IconCount(), 1u) << "the pooled, never shown one went at once; the shown one shrinks";
    kit.Tw.StepSeconds(0.6f);
    EXPECT_EQ(kit.IconCount(), 0u);
}

TEST(PointerArrowController, WithoutCameraOrPlayerItSaysSoOnceAndWaits) {
    PointerArrowKit kit;
    auto& target = kit.MakeTarget({100, 0, 10});
    kit.Arrows->Init({Engine::Ref<PointerArrowKit::ITarget>(&target)}, nullptr);
    kit.Arrows->Activate(true);
    // The missing player is met in each of these frames but logged once.
    kit.Tw.Step(30);
    EXPECT_EQ(kit.Tw.Log().CountContaining("no player object was given"), 1u);
    EXPECT_EQ(kit.IconOf(0).TargetPosition(), Engine::Vec3(0.0f));

    // An empty list adds no target but still hands over the player. The earlier entry and the
    // active state both carry over, so no second Activate is needed.
    kit.Arrows->Init({}, kit.Player);
    kit.Tw.Step();
    EXPECT_NEAR(kit.IconOf(0).TargetPosition().x, 540.0f, 0.5f) << "goes on once the player is there";

    // A disabled camera no longer counts as the main one, which puts the controller back into
    // waiting, this time with the other message.
    kit.Camera->SetEnabled(false);
    kit.Tw.Step(30);
    EXPECT_EQ(kit.Tw.Log().CountContaining("the scene has no main camera"), 1u);
}

}  // namespace

namespace {

TEST(PointerArrowController, TheOnScreenTurnIsTheAngleOfTheDirection) {
    // Covers the four axes, directions that are not of length 1, and two that lie just either side
    // of the negative x axis, where the angle jumps from about 180 to about -180 degrees.
    const Engine::Vec2 directions[] = {{1, 0}, {0, 1},   {-1, 0},      {0, -1},
                                       {3, 4}, {-2, -7}, {-5, 0.001f}, {-5, -0.001f}};
    for (const Engine::Vec2 d : directions) {
        const float degrees = std::atan2(d.y, d.x) * Engine::RadToDeg;
        const Engine::Quat expected = Engine::EulerToQuat({0.0f, 0.0f, degrees});
        const Engine::Quat turn = PointerArrowKit::Controller::TurnOnScreen(d);
        // q and -q are the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(turn, expected)), 1.0f, 1e-5f) << d.x << "," << d.y;
    }
    // A zero vector has no angle; the result must be the identity and not a NaN from dividing by
    // its length.
    EXPECT_EQ(PointerArrowKit::Controller::TurnOnScreen({0, 0}), Engine::Quat(1, 0, 0, 0)) << "no direction";
}

}  // namespace
