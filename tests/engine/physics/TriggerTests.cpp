// Trigger pairs: enter once, stay every step, exit; both sides hear it; triggers never push.

#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace PhysicsTesting;
using Engine::Vec3;

// MakeWorld runs one physics step per frame, so the number given to Step is also the number of
// stays to expect, and whole logs can be compared line by line.
TEST(Triggers, KinematicVolumesMovedIntoEachOtherReportEnterOnceStayEveryStepThenExit) {
    auto tw = MakeWorld();
    Engine::SceneObject& a = Box(tw.World(), "A", {-3, 0, 0}, {1, 1, 1}, true);
    Engine::SceneObject& b = Box(tw.World(), "B", {3, 0, 0}, {1, 1, 1}, true);
    a.AddComponent<Engine::RigidBody>().SetIsKinematic(true);
    b.AddComponent<Engine::RigidBody>().SetIsKinematic(true);
    auto& logA = a.AddComponent<TriggerLog>();
    auto& logB = b.AddComponent<TriggerLog>();

    // The unit boxes sit at x = -3 and 3, which leaves a gap of 5 between their faces, so three
    // steps must log nothing.
    tw.Step(3);
    EXPECT_TRUE(logA.Lines.empty());

    // The transforms move them (as animation would): overlapping for three steps.
    a.GetTransform().SetPosition({-0.2f, 0, 0});
    // A now spans x from -0.7 to 0.3 and B from -0.3 to 0.7, an overlap of 0.6.
    b.GetTransform().SetPosition({0.2f, 0, 0});
    tw.Step(3);
    // The step that finds a new pair sends both its enter and its first stay, so three steps give
    // one enter and three stays.
    EXPECT_EQ(logA.Lines, (std::vector<std::string>{"Enter:B", "Stay:B", "Stay:B", "Stay:B"}));
    EXPECT_EQ(logB.Lines, (std::vector<std::string>{"Enter:A", "Stay:A", "Stay:A", "Stay:A"}));

    // Moving one side is enough: A ends at x = -2.5 while B still begins at -0.3.
    a.GetTransform().SetPosition({-3, 0, 0});
    tw.Step(3);
    EXPECT_EQ(logA.Count("Exit:B"), 1);
    EXPECT_EQ(logB.Count("Exit:A"), 1);
    // The four earlier lines plus one exit make five, so the step that ends the pair sends no stay
    // and the two steps after it send nothing.
    EXPECT_EQ(logA.Lines.size(), 5u) << "nothing after the exit";
    EXPECT_EQ(a.GetTransform().Position(), Vec3(-3, 0, 0)) << "kinematic bodies are not moved by physics";
}

TEST(Triggers, ATriggerAgainstASolidReportsToBothAndNeverPushes) {
    auto tw = MakeWorld();
    // A falling solid ball passes through a body-less trigger volume.
    Engine::SceneObject& ball = tw->CreateObject("Ball");
    ball.GetTransform().SetPosition({0, 3, 0});
    ball.AddComponent<Engine::SphereCollider>().SetRadius(0.25f);
    ball.AddComponent<Engine::RigidBody>();
    auto& ballLog = ball.AddComponent<TriggerLog>();
    // The zone's top is at y = 0.5 and the ball's radius is 0.25, so they meet when the ball's
    // centre reaches 0.75 and part when it drops below -0.75.
    Engine::SceneObject& zone = Box(tw.World(), "Zone", {0, 0, 0}, {2, 1, 2}, true);
    auto& zoneLog = zone.AddComponent<TriggerLog>();

    tw.StepSeconds(1.5f);
    EXPECT_EQ(zoneLog.Count("Enter:Ball"), 1);
    EXPECT_EQ(zoneLog.Count("Exit:Ball"), 1);
    // The number of stays depends on how fast the ball falls and how long a step is, so this asks
    // for a lower bound instead of an exact count.
    EXPECT_GT(zoneLog.Count("Stay:Ball"), 2);
    EXPECT_EQ(ballLog.Count("Enter:Zone"), 1);
    EXPECT_EQ(ballLog.Count("Exit:Zone"), 1);
    // At -1 the ball is already clear of the zone, whose last touch is at a centre height of
    // -0.75.
    EXPECT_LT(ball.GetTransform().Position().y, -1.0f) << "the trigger did not hold the ball up";
}

TEST(Triggers, SolidPairsCollideAndReportNothing) {
    auto tw = MakeWorld();
    Engine::SceneObject& table = Table(tw.World());
    auto& tableLog = table.AddComponent<TriggerLog>();
    // The crate's bottom starts at y = 0.5, so it drops half a unit onto the table top at 0 and
    // comes to rest with its centre at 0.5.
    Engine::SceneObject& crate = Box(tw.World(), "Crate", {0, 1, 0}, {1, 1, 1}, false);
    crate.AddComponent<Engine::RigidBody>();
    tw.StepSeconds(2.0f);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f) << "resting on the table";
    EXPECT_TRUE(tableLog.Lines.empty());
}

TEST(Triggers, SwitchingATriggerToSolidMakesItCollide) {
    auto tw = MakeWorld();
    Table(tw.World());
    Engine::SceneObject& crate = Box(tw.World(), "Crate", {0, 1, 0}, {1, 1, 1}, true);
    crate.AddComponent<Engine::RigidBody>();
    tw.StepSeconds(0.6f);
    // Had the table held it, the centre would have stopped at 0.5; below 0 the centre has already
    // passed the table top.
    EXPECT_LT(crate.GetTransform().Position().y, 0.0f) << "a trigger falls through the table";

    // The crate goes back above the table before it turns solid. Otherwise it would become solid
    // while inside or under the table, and the final height would say nothing about landing on it.
    crate.GetTransform().SetPosition({0, 1, 0});
    auto& rb = *crate.GetComponent<Engine::RigidBody>();
    // Setting the position does not stand in for this: the speed gained in the first fall is
    // cleared so that the second drop starts from rest.
    rb.SetVelocity({0, 0, 0});
    crate.GetComponent<Engine::BoxCollider>()->SetIsTrigger(false);
    tw.StepSeconds(2.0f);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f);
}

// A body-less volume switches in place. Around it: a ball falling onto it, a kinematic trigger
// and a kinematic solid that overlap it and never move, and a static post inside it.
struct SwitchingSlab {
    // Members are initialised in the order they are declared, so the world must stay first and
    // Slab must stay before Log: Slab and Ball are created in the world, and Log is a component
    // added to Slab.
    Testing::TestWorld Tw = MakeWorld();
    Engine::SceneObject& Slab;  // top at y = 0.5
    Engine::SceneObject& Ball;
    TriggerLog& Log;

    // The flag sets the slab's starting state; each test then switches it the other way through
    // Volume().
    explicit SwitchingSlab(bool trigger)
        : Slab(Box(Tw.World(), "Slab", {0, 0, 0}, {4, 1, 4}, trigger)),
          Ball(Tw->CreateObject("Ball")),
          Log(Slab.AddComponent<TriggerLog>()) {
        // The ball's lowest point is at 0.6 - 0.25 = 0.35, below the slab's top at 0.5, so the two
        // overlap by 0.15 from the first step.
        Ball.GetTransform().SetPosition({0, 0.6f, 0});
        Ball.AddComponent<Engine::SphereCollider>().SetRadius(0.25f);
        Ball.AddComponent<Engine::RigidBody>();
        for (const bool markerIsTrigger : {true, false}) {
            // Marker is the trigger and Rod the solid. Each spans x from 1.55 to 2.05 and so
            // straddles the slab's edge at 2, at opposite ends in z and clear of the ball in the
            // middle.
            Engine::SceneObject& marker =
                Box(Tw.World(), markerIsTrigger ? "Marker" : "Rod",
                    {1.8f, 0.4f, markerIsTrigger ? 1.8f : -1.8f}, {0.5f, 0.5f, 0.5f}, markerIsTrigger);
            marker.AddComponent<Engine::RigidBody>().SetIsKinematic(true);
        }
        // The post has no RigidBody. It reaches from y = -1 to 1, right through the slab, and
        // stands too far to the side to touch the ball.
        Box(Tw.World(), "Post", {-1.5f, 0, 0}, {0.2f, 2, 0.2f}, false);
    }
    Engine::Collider& Volume() { return *Slab.GetComponent<Engine::Collider>(); }
};

TEST(Triggers, ATriggerSwitchedToSolidStopsWhatIsFallingThroughItAndEndsItsSolidPairs) {
    SwitchingSlab scene(true);
    scene.Tw.Step();
    // The comparison fixes the order as well as the content: the pairs report in the order the
    // constructor made the other objects, and each pair's enter comes directly before its stay.
    ASSERT_EQ(scene.Log.Lines,
              (std::vector<std::string>{"Enter:Ball", "Stay:Ball", "Enter:Marker", "Stay:Marker", "Enter:Rod",
                                        "Stay:Rod", "Enter:Post", "Stay:Post"}));
    // Emptying the log makes the next comparison cover just the step that follows the switch.
    scene.Log.Lines.clear();

    scene.Volume().SetIsTrigger(false);
    scene.Tw.Step();
    // Solid against solid reports nothing from the first step on; the trigger still meets it.
    EXPECT_EQ(scene.Log.Lines,
              (std::vector<std::string>{"Exit:Ball", "Stay:Marker", "Exit:Rod", "Exit:Post"}));
    // The lowest point is tracked over every step because a check of the final height alone would
    // miss a ball that sank in and was pushed out later.
    float lowest = scene.Ball.GetTransform().Position().y;
    for (int i = 0; i < 50; ++i) {
        scene.Tw.Step();
        lowest = std::min(lowest, scene.Ball.GetTransform().Position().y);
    }
    // The limit is the slab's top, so the ball's centre may not dip below the surface at any step;
    // at rest it sits at 0.5 + 0.25 = 0.75.
    EXPECT_GT(lowest, 0.5f) << "pushed out from the first step, never through";
    EXPECT_NEAR(scene.Ball.GetTransform().Position().y, 0.75f, 0.05f) << "resting on the slab";
    EXPECT_EQ(scene.Log.Lines.size(), 4u + 50u) << "only the trigger's stays";
    // One stay came in the step of the switch and 50 in the loop. The marker's pair runs on across
    // the switch without an exit or a second enter.
    EXPECT_EQ(scene.Log.Count("Stay:Marker"), 51);
}

TEST(Triggers, ASolidSwitchedToTriggerLetsThroughWhatRestedOnItAndMeetsWhatItAlreadyOverlapped) {
    SwitchingSlab scene(false);
    // The ball starts 0.15 deep in a slab that is solid this time, so this half second lets the
    // contact push it up to its resting height.
    scene.Tw.StepSeconds(0.5f);
    ASSERT_NEAR(scene.Ball.GetTransform().Position().y, 0.75f, 0.02f) << "resting on the slab";
    ASSERT_EQ(scene.Log.Count("Enter:Marker"), 1) << "a solid hears only triggers";
    scene.Log.Lines.clear();

    scene.Volume().SetIsTrigger(true);
    // One step is enough for the solid neighbours to enter. Marker logs a stay and no enter,
    // because its pair already existed while the slab was solid.
    scene.Tw.Step();
    // Nothing moved, yet the kinematic solid and the post are met at once; the trigger goes on.
    EXPECT_EQ(scene.Log.Lines,
              (std::vector<std::string>{"Enter:Ball", "Stay:Ball", "Stay:Marker", "Enter:Rod", "Stay:Rod",
                                        "Enter:Post", "Stay:Post"}));
    scene.Tw.StepSeconds(1.0f);
    EXPECT_LT(scene.Ball.GetTransform().Position().y, -1.0f) << "nothing left of the old contact holds it up";
    EXPECT_EQ(scene.Log.Count("Exit:Ball"), 1);
    // Rod, Post and Marker stay where they are and still overlap the slab, so an exit from one of
    // them would mean the switch had broken a live pair.
    EXPECT_EQ(scene.Log.Count("Exit:Rod") + scene.Log.Count("Exit:Post") + scene.Log.Count("Exit:Marker"), 0);
}

TEST(Triggers, CollidersOfOneBodyNeverMeetEachOther) {
    auto tw = MakeWorld();
    Engine::SceneObject& roll = Box(tw.World(), "Roll", {0, 0, 0}, {1, 1, 1}, true);
    roll.AddComponent<Engine::RigidBody>().SetIsKinematic(true);
    Engine::SceneObject& extra = roll.CreateChild("Extra");
    // The child sits at its parent's position, so a trigger and a solid overlap here, a pair that
    // would report if the two belonged to different bodies. The child has no RigidBody of its own
    // and counts as part of Roll's.
    extra.AddComponent<Engine::BoxCollider>();
    auto& log = roll.AddComponent<TriggerLog>();
    tw.Step(3);
    EXPECT_TRUE(log.Lines.empty());
}

TEST(Triggers, AHookMaySwitchOffOrDestroyTheOtherAndItHearsNothingMore) {
    // Declared before the world, so it is destroyed after it: C's log holds a pointer to this
    // vector through Sink.
    std::vector<std::string> heardByC;  // C's object is gone by the time we look
    auto tw = MakeWorld();
    Engine::SceneObject& a = Box(tw.World(), "A", {0, 0, 0}, {1, 1, 1}, true);
    Engine::SceneObject& b = Box(tw.World(), "B", {0.5f, 0, 0}, {1, 1, 1}, true);
    // A spans x from -0.5 to 0.5, B from 0 to 1 and C from -1.1 to -0.1. A overlaps both, while B
    // and C are 0.1 apart and form no pair that could add lines.
    Engine::SceneObject& c = Box(tw.World(), "C", {-0.6f, 0, 0}, {1, 1, 1}, false);
    auto& logA = a.AddComponent<TriggerLog>();
    auto& logB = b.AddComponent<TriggerLog>();
    c.AddComponent<TriggerLog>().Sink = &heardByC;
    logA.OnEnter = [&](Engine::Collider& other) {
        // Inside the pair walk.
        if (other.GetObject().Name() == "B") {
            other.SetEnabled(false);
        } else {
            // C is switched off before it is destroyed, since a destroyed object stays until the
            // end of the frame and the walk over the pairs is still going on.
            other.SetEnabled(false);
            tw->Destroy(other.GetObject());
        }
    };
    tw.Step(2);
    // A met B and C in the first step and switched each off in its enter hook.
    EXPECT_EQ(logA.Count("Enter:B"), 1);
    EXPECT_EQ(logA.Count("Enter:C"), 1);
    // An undisturbed pair gets its first stay in the step of its enter, so a count of zero shows
    // that the pair is checked again after the enter hook has run.
    EXPECT_EQ(logA.Count("Stay:B") + logA.Count("Stay:C"), 0);
    // B does not even hear its own enter, because A's hook ran first and had switched B off by
    // then.
    EXPECT_TRUE(logB.Lines.empty());
    EXPECT_TRUE(heardByC.empty());
    EXPECT_EQ(logA.Count("Exit:B") + logA.Count("Exit:C"), 0)
        << "a collider that leaves ends its pairs silently";
}

TEST(Triggers, DeactivatingRemovesAndActivatingPutsBack) {
    auto tw = MakeWorld();
    Engine::SceneObject& zone = Box(tw.World(), "Zone", {0, 0, 0}, {1, 1, 1}, true);
    Engine::SceneObject& crate = Box(tw.World(), "Crate", {0.3f, 0, 0}, {1, 1, 1}, false);
    auto& log = zone.AddComponent<TriggerLog>();
    tw.Step();
    EXPECT_EQ(log.Count("Enter:Crate"), 1);
    crate.SetActive(false);
    tw.Step(2);
    // The single stay is from the step before the crate was deactivated; the two steps without it
    // add none.
    EXPECT_EQ(log.Count("Stay:Crate"), 1);
    crate.SetActive(true);
    tw.Step();
    EXPECT_EQ(log.Count("Enter:Crate"), 2) << "a returning collider starts a new pair";
}

TEST(Triggers, AnExceptionInAHookIsLoggedAndTheOtherSideStillHears) {
    auto tw = MakeWorld();
    Engine::SceneObject& a = Box(tw.World(), "Thrower", {0, 0, 0}, {1, 1, 1}, true);
    Engine::SceneObject& b = Box(tw.World(), "Listener", {0.5f, 0, 0}, {1, 1, 1}, true);
    // TriggerLog writes its line before it calls OnEnter, so the throw comes after the thrower's
    // own enter is recorded.
    a.AddComponent<TriggerLog>().OnEnter = [](Engine::Collider&) { throw std::runtime_error("boom"); };
    auto& logB = b.AddComponent<TriggerLog>();
    tw.Step();
    EXPECT_TRUE(tw.Log().Contains("OnTriggerEnter", "Thrower")) << "names the hook and the object";
    EXPECT_TRUE(tw.Log().Contains("boom"));
    EXPECT_EQ(logB.Count("Enter:Thrower"), 1);
}

TEST(Triggers, CompoundChildrenReportThemselvesAsTheOtherCollider) {
    auto tw = MakeWorld();
    // A kinematic roll whose solid colliders sit on two children; a trigger touches only the second.
    Engine::SceneObject& roll = tw->CreateObject("Roll");
    roll.AddComponent<Engine::RigidBody>().SetIsKinematic(true);
    roll.CreateChild("Left").AddComponent<Engine::BoxCollider>();
    Engine::SceneObject& right = roll.CreateChild("Right");
    // Right's centre lies exactly on the zone's near face at x = 3, while Left stays at the roll's
    // origin, three units away.
    right.GetTransform().SetLocalPosition({3, 0, 0});
    right.AddComponent<Engine::BoxCollider>();
    Engine::SceneObject& zone = Box(tw.World(), "Zone", {3.5f, 0, 0}, {1, 1, 1}, true);
    auto& log = zone.AddComponent<TriggerLog>();
    auto& rightLog = right.AddComponent<TriggerLog>();
    tw.Step();
    // Comparing the full list also rules out lines naming Left, or Roll, which owns the body but
    // has no collider.
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"Enter:Right", "Stay:Right"}));
    EXPECT_EQ(rightLog.Lines, (std::vector<std::string>{"Enter:Zone", "Stay:Zone"}));
}

}  // namespace

namespace {

// Resting pairs keep their last answer; anything that changes a side's placement or shape must
// drop it. Each case leaves the bounds overlapping (Bullet keeps the pair as a candidate) and
// only the exact test can tell.
struct RestingChange {
    // Also used as the suffix of the generated test's name, so it must be unique among the cases
    // and made of letters, digits or underscores.
    const char* Name;
    // Receives the ball first and its parent second, so a case can move the ball directly or
    // through the parent.
    std::function<void(Engine::SceneObject& moving, Engine::SceneObject& holder)> Change;
    bool StillOverlapping;
};

class RestingPair : public ::testing::TestWithParam<RestingChange> {};

TEST_P(RestingPair, ANewPlacementOrShapeIsTestedAgain) {
    auto tw = MakeWorld();
    // A sphere against a box, corner to corner: the bounds overlap, the shapes only just do.
    Engine::SceneObject& holder = tw->CreateObject("Holder");
    Engine::SceneObject& ball = holder.CreateChild("Ball");
    // The box's corner is at (0.5, 0.5), so the ball's centre is 0.12 away on each axis, about
    // 0.17 in all, which is less than its radius of 0.3.
    ball.GetTransform().SetLocalPosition({0.62f, 0.62f, 0});
    ball.AddComponent<Engine::SphereCollider>().SetRadius(0.3f);
    ball.AddComponent<Engine::RigidBody>().SetIsKinematic(true);
    Engine::SceneObject& zone = Box(tw.World(), "Zone", {0, 0, 0}, {1, 1, 1}, true);
    auto& log = zone.AddComponent<TriggerLog>();
    tw.Step(5);
    ASSERT_EQ(log.Count("Stay:Ball"), 5);

    GetParam().Change(ball, holder);
    tw.Step(2);
    EXPECT_EQ(log.Count("Exit:Ball"), GetParam().StillOverlapping ? 0 : 1);
    // Five stays came before the change. Two more steps make seven if the pair lasts; if it ends,
    // the first of them sends the exit and the count stays at five.
    EXPECT_EQ(log.Count("Stay:Ball"), GetParam().StillOverlapping ? 7 : 5);
}

// NothingChanges is the control, showing that an untouched pair keeps reporting. The last argument
// turns each case's Name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Triggers, RestingPair,
    ::testing::Values(RestingChange{"NothingChanges", [](auto&, auto&) {}, true},
                      RestingChange{"ItsOwnMove",
                                    [](Engine::SceneObject& b, auto&) {
                                        // The centre is now 0.22 from the corner on each axis,
                                        // about 0.31 in all and just over the radius, yet the
                                        // ball's bounds still start at 0.42, inside the box's 0.5.
                                        b.GetTransform().SetLocalPosition({0.72f, 0.72f, 0});
                                    },
                                    false},
                      RestingChange{"AParentsMove",
                                    [](auto&, Engine::SceneObject& h) {
                                        // This puts the ball at the same 0.72 as its own move
                                        // does, but its local position is unchanged, so the change
                                        // has to be noticed through the parent.
                                        h.GetTransform().SetLocalPosition({0.1f, 0.1f, 0});
                                    },
                                    false},
                      RestingChange{"AResize",
                                    [](Engine::SceneObject& b, auto&) {
                                        // The corner is still 0.17 away, now more than the radius,
                                        // while the bounds begin at 0.47 and still overlap the
                                        // box.
                                        b.GetComponent<Engine::SphereCollider>()->SetRadius(0.15f);
                                    },
                                    false},
                      RestingChange{"AScale",
                                    [](Engine::SceneObject& b, auto&) {
                                        // Halving the scale gives the same effective radius of
                                        // 0.15 without touching the collider's own setting.
                                        b.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
                                    },
                                    false}),
    [](const auto& info) { return std::string(info.param.Name); });

// Many colliders leaving in one frame (a level torn down) leave in one batch: no exits, the ones
// that stay keep their pairs without a new enter, the departed are never hit, and newcomers meet
// the survivors as usual.
TEST(Triggers, ABatchThatLeavesTogetherEndsItsPairsAndSparesTheRest) {
    auto tw = MakeWorld();
    Engine::SceneObject& zone = Box(tw.World(), "Zone", {0, 0, 0}, {20, 1, 1}, true);
    auto& log = zone.AddComponent<TriggerLog>();
    std::vector<Engine::SceneObject*> leaving;
    for (int i = 0; i < 40; ++i) {
        // The centres are 0.45 apart and each box is 0.4 wide, so neighbours keep a gap of 0.05
        // and do not pair. The last one is at x = 8.05, well inside the zone. They share one name,
        // so a single Count covers all 40.
        leaving.push_back(&Box(tw.World(), "Leaving", {-9.5f + 0.45f * static_cast<float>(i), 0, 0},
                               {0.4f, 0.4f, 0.4f}, true));
    }
    Box(tw.World(), "Staying", {0, 0, 0.4f}, {0.4f, 0.4f, 0.4f}, true);
    tw.Step(2);
    ASSERT_EQ(log.Count("Enter:Leaving"), 40);

    for (Engine::SceneObject* o : leaving) {
        tw->Destroy(*o);
    }
    tw.Step();  // they go at the end of this frame
    // Taken after the frame in which the boxes go, so whatever that frame still logged for them is
    // left out of the comparison below.
    const std::size_t before = log.Lines.size();
    tw.Step(3);
    const std::vector<std::string> after(log.Lines.begin() + static_cast<std::ptrdiff_t>(before),
                                         log.Lines.end());
    EXPECT_EQ(after, (std::vector<std::string>{"Stay:Staying", "Stay:Staying", "Stay:Staying"}));
    // This looks at the whole log, including the frame of the removal, so it also covers an exit
    // sent while the batch was leaving.
    EXPECT_EQ(log.Count("Exit:Leaving"), 0);
    EXPECT_EQ(log.Count("Enter:Staying"), 1);

    auto& physics = Engine::PhysicsWorld::Of(tw.World());
    const auto hit = physics.Raycast({{-9.5f, 5, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit.has_value());
    // The zone is a trigger, so a plain Raycast reports triggers as well as solids.
    EXPECT_EQ(hit->Collider->GetObject().Name(), "Zone");

    Box(tw.World(), "Newcomer", {5, 0, 0}, {0.4f, 0.4f, 0.4f}, true);
    tw.Step();
    EXPECT_EQ(log.Count("Enter:Newcomer"), 1);
}

}  // namespace
