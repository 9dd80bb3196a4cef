// The stick figure and its roll: who gets taken, the grab at frame 17 of 39, the turn and the walk
// to the cabin on their timeline, a level torn down mid-way, and the win when a figure carries a
// roll.

#include "tests/game/Gameplay/BaseToiletRoll/WithStickman/StickmanFixture.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

namespace {

using StickmanTesting::StickmanFixture;

// The yaw of a transform's forward axis, in degrees 0..360.
float Yaw(const Engine::Transform& t) {
    const Engine::Vec3 f = t.Rotation() * Engine::Vec3(0, 0, 1);
    // atan2 takes x first, so a forward along +z reads 0 and one along +x reads 90. The wrap lifts
    // the negative half: a forward of (-1, 0, 0) gives -90, which becomes 270.
    return Engine::WrapAngle360(std::atan2(f.x, f.z) * Engine::RadToDeg);
}

// Looks at direct children only and returns the first match, or null when no child has the name. A
// caller that dereferences the result at once must know that the child is there.
Engine::SceneObject* ChildNamed(Engine::SceneObject& o, const std::string& name) {
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        if (o.ChildAt(i).Name() == name) {
            return &o.ChildAt(i);
        }
    }
    return nullptr;
}

// The roll crosses the figure's trigger on its way, yet keeps its parent and its moving body. As
// the only roll on the table it also wins the level by finishing.
TEST_F(StickmanFixture, AnOrdinaryRollRunsThroughTheFigureUntouched) {
    auto roll = AddRoll();
    Begin();
    roll->Roll->ClickHandler();
    ASSERT_TRUE(StepUntil([&] { return roll->Roll->IsFinish(); }));
    EXPECT_FALSE(Figure.Figure->IsCollide());
    EXPECT_FALSE(Figure.Param("Roll"));
    EXPECT_EQ(roll->Roll->GetTransform().Parent(), &Rolls->GetTransform());
    EXPECT_FALSE(roll->Body->IsKinematic());  // thrown as ever
    EXPECT_EQ(Game->WinCalls, 1);
}

TEST_F(StickmanFixture, TakenRollIsHeldInTheHandOutOfReachAndItsPaperStaysOnTheTable) {
    auto roll = AddStickmanRoll();
    Engine::SceneObject* trail = ChildNamed(roll->Roll->GetObject(), "Trail");
    // The offset from the roll lets the z check below tell a kept world position from one reset to
    // the new parent's origin.
    trail->GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    Begin();
    roll->Roll->ClickHandler();
    ASSERT_TRUE(StepUntil([&] { return Figure.Figure->IsCollide(); }));

    EXPECT_FALSE(roll->Roll->IsFinish()) << "the figure takes the roll before its run ends";
    EXPECT_EQ(Figure.Figure->TakenRoll(), roll->Roll);
    EXPECT_EQ(AsStickmanRoll(*roll).TakenBy(), Figure.Figure);
    EXPECT_TRUE(Figure.Param("Roll"));
    EXPECT_EQ(roll->Roll->GetTransform().Parent(), &Figure.Grip->GetTransform());
    // The run carries the model, not the roll's own transform, which still lies at the origin
    // while the grip is at (0, 0.5, 5.2): the figure stands at z 6 facing -z, with the grip 0.8
    // ahead. A change of parent that kept the local position instead of the world one would put
    // the roll at the grip.
    EXPECT_NEAR(glm::length(roll->Roll->GetTransform().Position()), 0.0f, 1e-4f) << "it keeps its place";
    EXPECT_TRUE(roll->Body->IsKinematic());
    EXPECT_EQ(trail->GetTransform().Parent(), &Rolls->GetTransform());
    EXPECT_NEAR(trail->GetTransform().Position().z, 1.0f, 1e-4f);

    // A tap aimed at the roll in the hand finds nothing of it: its volumes are off.
    const Engine::Vec3 body = roll->Model->GetTransform().Position();
    // The ray drops from 5 above the model straight through it. Hitting nothing, or something
    // other than the roll, passes too, so the two Enabled checks pin down the reason.
    const auto hit = Engine::PhysicsWorld::Of(W.World()).Raycast(
        Engine::Ray{body + Engine::Vec3(0, 5, 0), Engine::Vec3(0, -1, 0)});
    EXPECT_FALSE(hit && (hit->Collider == roll->Main || hit->Collider == roll->Extra));
    EXPECT_FALSE(roll->Main->Enabled());
    EXPECT_FALSE(roll->Extra->Enabled());
}

TEST_F(StickmanFixture, AFigureThatHoldsARollLetsTheNextOnePass) {
    auto first = AddStickmanRoll(0.0f, "First");
    auto second = AddStickmanRoll(0.0f, "Second");
    Begin();
    first->Roll->ClickHandler();
    ASSERT_TRUE(StepUntil([&] { return Figure.Figure->IsCollide(); }));
    // Sent off only now, when the figure's hands are full. Both rolls share x = 0, so this one
    // crosses the same trigger as the first.
    second->Roll->ClickHandler();
    ASSERT_TRUE(StepUntil([&] { return second->Roll->IsFinish(); }));
    EXPECT_EQ(Figure.Figure->TakenRoll(), first->Roll);
    EXPECT_EQ(AsStickmanRoll(*second).TakenBy(), nullptr);
    EXPECT_EQ(second->Roll->GetTransform().Parent(), &Rolls->GetTransform());
    EXPECT_FALSE(second->Body->IsKinematic()) << "a roll no figure took is thrown like any other";
}

TEST_F(StickmanFixture, TwoFiguresReachingOneRollInTheSameStepDoNotBothTakeIt) {
    auto roll = AddStickmanRoll();
    // Standing exactly where the first figure stands, the second has its trigger in the same
    // place, so the roll reaches both in one physics step.
    auto other = MakeFigure(*Level, {0.0f, 0.0f, 6.0f});
    Begin();
    roll->Roll->ClickHandler();
    ASSERT_TRUE(StepUntil([&] { return Figure.Figure->IsCollide() || other.Figure->IsCollide(); }));
    // Either figure may be told of the contact first, so the test asks who holds the roll instead
    // of expecting one of them.
    const bool firstTookIt = Figure.Figure->IsCollide();
    const StickmanTesting::FigureRig& holder = firstTookIt ? Figure : other;
    const StickmanTesting::FigureRig& idle = firstTookIt ? other : Figure;
    EXPECT_FALSE(idle.Figure->IsCollide());
    EXPECT_FALSE(idle.Param("Roll"));
    EXPECT_EQ(AsStickmanRoll(*roll).TakenBy(), holder.Figure);
    EXPECT_EQ(roll->Roll->GetTransform().Parent(), &holder.Grip->GetTransform());
}

// The hand closes at frame 17 of the 39: normalized time x 39, cut towards zero, above 16.
struct GrabCase {
    float NormalizedTime;
    bool Grabbed;
};

class GrabFrame : public StickmanFixture, public ::testing::WithParamInterface<GrabCase> {};

TEST_P(GrabFrame, TheRollMovesToTheCarryingBoneFromFrameSeventeen) {
    const GrabCase c = GetParam();
    auto roll = AddStickmanRoll();
    Begin();
    roll->Roll->ClickHandler();
    ASSERT_TRUE(StepUntil([&] { return Figure.Figure->IsCollide(); }));
    // Jumps straight to the tested moment of the clip. The zero speed below freezes it there; at
    // normal speed 0.43 would pass 0.44 after 0.013 s, less than one frame, and the case that must
    // not grab would grab.
    Figure.Animator->Play(Engine::Animator::StringToHash("Grab_Roll"), 0, c.NormalizedTime);
    Figure.Animator->SetSpeed(0.0f);
    const float yaw = Yaw(Figure.Model());
    // Half a second falls inside the turn, which runs from 0.2 s to 0.7 s after the grab, so a
    // figure that grabbed is visibly rotated by now.
    W.StepSeconds(0.5f);
    EXPECT_EQ(Figure.Figure->IsGrab(), c.Grabbed);
    const Engine::SceneObject* bone = c.Grabbed ? Figure.Carry : Figure.Grip;
    EXPECT_EQ(roll->Roll->GetTransform().Parent(), &bone->GetTransform());
    EXPECT_EQ(std::abs(Yaw(Figure.Model()) - yaw) > 1.0f, c.Grabbed) << "the turn starts with the grab";
    EXPECT_EQ(Figure.Open(), c.Grabbed);
}

// The first two values lie on either side of the threshold: 0.43 x 39 = 16.77 is cut to 16, which
// is not above 16, while 0.44 x 39 = 17.16 is cut to 17. An infinite time has no frame number and
// must not count as a grab.
INSTANTIATE_TEST_SUITE_P(Frames, GrabFrame,
                         ::testing::Values(GrabCase{0.43f, false}, GrabCase{0.44f, true},
                                           GrabCase{std::numeric_limits<float>::infinity(), false}));

TEST_F(StickmanFixture, AfterTheGrabTheCabinOpensTheFigureTurnsWalksAndEndsHappyAtTwoPointSeven) {
    auto roll = AddStickmanRoll();
    Begin();
    RunUntilGrab(*roll);
    // The frame of the grab has run: 0.02 s of the timeline.
    EXPECT_TRUE(Figure.Open()) << "the cabin opens at once";
    EXPECT_TRUE(Figure.Puff->IsPlaying());
    const float yaw = Yaw(Figure.Model());
    const Engine::Vec3 start = Figure.Model().LocalPosition();
    const Engine::Vec3 cabin = Figure.Cabin->GetTransform().LocalPosition();
    // Counts frames since the grab began, and starts at 1 because RunUntilGrab has already stepped
    // the frame of the grab.
    int elapsed = 1;
    // Takes a time on the timeline, not a duration, and steps only the frames still lacking: 0.2 s
    // is frame 10, so the first call steps 9. Times must be given in rising order. Rounding
    // matters, since a quotient just under a whole number would lose a frame if it were cut.
    auto stepTo = [&](float seconds) {
        const int frame = static_cast<int>(std::lround(seconds / W.Dt()));
        W.Step(frame - elapsed);
        elapsed = frame;
    };
    stepTo(0.2f);
    EXPECT_NEAR(Yaw(Figure.Model()), yaw, 0.01f) << "the turn waits 0.2 s";
    stepTo(0.46f);
    EXPECT_GT(std::abs(Yaw(Figure.Model()) - yaw), 30.0f);
    EXPECT_NEAR(glm::length(Figure.Model().LocalPosition() - start), 0.0f, 1e-4f);
    stepTo(0.7f);
    // The wrap makes a half turn read 180 whichever way the figure went round: from a yaw of 180
    // down to 0 the plain difference is -180.
    EXPECT_NEAR(Engine::WrapAngle360(Yaw(Figure.Model()) - yaw), 180.0f, 0.01f);
    EXPECT_NEAR(glm::length(Figure.Model().LocalPosition() - start), 0.0f, 1e-4f)
        << "the walk starts at 0.7 s";
    stepTo(1.7f);
    // Model and cabin are both children of the figure's root, so their local positions can be
    // compared directly. The whole way is 2.5 units, and 1.7 s is 1 s into the 2 s walk.
    const float halfWay = glm::length(Figure.Model().LocalPosition() - start) / glm::length(cabin - start);
    EXPECT_GT(halfWay, 0.5f);  // the default ease runs out quadratically: three quarters at half time
    EXPECT_LT(halfWay, 0.9f);
    // One frame before the end, 134 of 135: the door, the happy pose and the arrival must all wait
    // for the last one.
    stepTo(2.68f);
    EXPECT_TRUE(Figure.Open());
    EXPECT_FALSE(Figure.Param("Happy"));
    EXPECT_FALSE(Figure.Figure->HasArrived());
    stepTo(2.7f);
    EXPECT_NEAR(glm::length(Figure.Model().LocalPosition() - cabin), 0.0f, 1e-4f);
    EXPECT_FALSE(Figure.Open()) << "the door closes behind the figure";
    EXPECT_TRUE(Figure.Param("Happy"));
    EXPECT_TRUE(Figure.Figure->HasArrived());
    EXPECT_EQ(roll->Roll->GetTransform().Parent(), &Figure.Carry->GetTransform());
}

class TornDown : public StickmanFixture, public ::testing::WithParamInterface<float> {};

TEST_P(TornDown, DestroyingTheLevelKillsTheTurnOrTheWalkWithoutItsCompletion) {
    auto roll = AddStickmanRoll();
    Begin();
    RunUntilGrab(*roll);
    W.StepSeconds(GetParam());
    ASSERT_FALSE(Figure.Figure->HasArrived());
    // Without a tween running here, the count of zero after the teardown would prove nothing.
    ASSERT_GT(RunningTweens(), 0u);
    // The figure and its roll live under the level, so their pointers go stale with it. The checks
    // below read only the tween system, the log and the game controller, which stands outside the
    // level.
    W->Destroy(*Level);
    W.Step(2);  // removed at the end of the first frame, the tweens find it gone in the second
    EXPECT_EQ(RunningTweens(), 0u) << "the turn or the walk died with the figure";
    // Longer than what was left of the timeline at either moment, so a completion that survived
    // the teardown would have called the win by now.
    W.StepSeconds(4.0f);
    EXPECT_EQ(Game->WinCalls, 0);
    EXPECT_FALSE(W.Log().Contains("error:"));
}

// 0.4 s lies in the turn (0.2 to 0.7 s) and 1.5 s in the walk (0.7 to 2.7 s); the 0.7 in the name
// picker is where one gives way to the other.
INSTANTIATE_TEST_SUITE_P(Moments, TornDown, ::testing::Values(0.4f, 1.5f),
                         [](const auto& info) { return info.param < 0.7f ? "Turning" : "Walking"; });

TEST_F(StickmanFixture, ACarriedRollPaysItsCoinStaysInTheHandAndTheCabinWinsTheLevelOnce) {
    auto ordinary = AddRoll(3.0f);
    auto roll = AddStickmanRoll();
    Begin();
    ordinary->Roll->ClickHandler();
    ASSERT_TRUE(StepUntil([&] { return ordinary->Roll->IsFinish(); }));
    // The stickman roll has not been sent off yet, so the level is still open.
    EXPECT_EQ(Game->WinCalls, 0);

    RunUntilGrab(*roll);
    ASSERT_TRUE(roll->Roll->IsFinish()) << "the run ended in the figure's hands";
    EXPECT_EQ(Game->Coins, 2);
    EXPECT_TRUE(roll->CoinModel->ActiveSelf());
    EXPECT_TRUE(roll->Body->IsKinematic()) << "no finishing impulse threw it out of the hand";
    EXPECT_FALSE(roll->Roll->IsCleared());
    // The offset is turned into the bone's own axes. The figure makes a half turn and walks away
    // before the second measurement, so offsets in world axes would differ even for a roll held
    // perfectly still.
    const Engine::Vec3 inHand =
        glm::inverse(Figure.Carry->GetTransform().Rotation()) *
        (roll->Model->GetTransform().Position() - Figure.Carry->GetTransform().Position());
    EXPECT_EQ(Game->WinCalls, 0) << "the finish in the hand runs no win test";

    ASSERT_TRUE(StepUntil([&] { return Figure.Figure->HasArrived(); }));
    const Engine::Vec3 stillInHand =
        glm::inverse(Figure.Carry->GetTransform().Rotation()) *
        (roll->Model->GetTransform().Position() - Figure.Carry->GetTransform().Position());
    EXPECT_NEAR(glm::length(stillInHand - inHand), 0.0f, 1e-3f);
    EXPECT_EQ(Game->WinCalls, 1);
    // Both coins, one for each roll, must be counted before the win is announced.
    EXPECT_EQ(Game->CoinsAtFirstWin, 2);
    W.StepSeconds(3.0f);
    EXPECT_EQ(Game->WinCalls, 1);
}

TEST_F(StickmanFixture, ALastOrdinaryRollFinishingWhileTheFigureWalksLeavesTheWinToTheCabin) {
    auto roll = AddStickmanRoll();
    auto ordinary = AddRoll(3.0f);
    Begin();
    RunUntilGrab(*roll);
    ordinary->Roll->ClickHandler();
    ASSERT_TRUE(StepUntil([&] { return ordinary->Roll->IsFinish(); }));
    // Guards the setup: the ordinary roll must finish its run before the walk ends, about 2.7 s
    // after the grab, or the check below would not test a win held back.
    ASSERT_FALSE(Figure.Figure->HasArrived());
    EXPECT_EQ(Game->WinCalls, 0) << "the carried roll holds the win back";
    ASSERT_TRUE(StepUntil([&] { return Figure.Figure->HasArrived(); }));
    EXPECT_EQ(Game->WinCalls, 1);
    EXPECT_EQ(Game->CoinsAtFirstWin, 2);
}

TEST_F(StickmanFixture, AStickmanRollThatNoFigureTookFinishesLikeAnyRoll) {
    // The figure's trigger is 1.2 wide around x = 0, so it ends at 0.6.
    auto roll = AddStickmanRoll(3.0f);  // beside the figure's reach
    Begin();
    roll->Roll->ClickHandler();
    ASSERT_TRUE(StepUntil([&] { return roll->Roll->IsFinish(); }));
    EXPECT_FALSE(Figure.Figure->IsCollide());
    EXPECT_FALSE(roll->Body->IsKinematic());
    EXPECT_LT(roll->Body->Velocity().z, 0.0f) << "thrown backwards";
    EXPECT_EQ(Game->Coins, 1);
    EXPECT_EQ(Game->WinCalls, 1) << "else a level whose stickman roll missed its figure could never be won";
}

}  // namespace
