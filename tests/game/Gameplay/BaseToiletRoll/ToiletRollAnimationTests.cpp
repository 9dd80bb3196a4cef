// A roll's clip: where it rests, how it turns round, where a back-step leaves it, and its end.

#include "tests/game/Gameplay/BaseToiletRoll/RollFixture.h"

namespace {

using RollTesting::RollFixture;
using RollTesting::RollSetup;

// That is 0.008. Rolls stop on whole frames, so they can pass a target by up to this much, and the
// tolerances below allow for it.
constexpr float Step = 0.02f / 2.5f;  // forward position gained per frame: 0.02 s of a 2.5 s clip

// RestPoint is StartFrame divided by the clip's 75 frames, for example 15 / 75 = 0.2.
struct RestCase {
    const char* Name;
    std::int32_t StartFrame;
    float RestPoint;
};

class RestPoints : public RollFixture, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestPoints, PosedFrozenInReverseAtTheStartFrame) {
    auto roll = Add({.StartFrame = GetParam().StartFrame});
    Begin();
    // The extra frames would move a roll that was not frozen, by 5 x 0.008 = 0.04 of the clip.
    W.Step(5);
    EXPECT_EQ(roll->Animation->TotalFrame(), 75);
    EXPECT_FLOAT_EQ(roll->Animation->CurrentStartRollingTime(), GetParam().RestPoint);
    EXPECT_TRUE(roll->Reverse());
    // The rest pose is held in the reverse state, whose time runs from the clip's end: a rest
    // point of 0.2 is reverse time 0.8.
    EXPECT_FLOAT_EQ(roll->State().NormalizedTime, 1.0f - GetParam().RestPoint);
    EXPECT_EQ(roll->Animator->Speed(), 0.0f);
    EXPECT_NEAR(roll->Model->GetTransform().LocalPosition().z, 5.0f * GetParam().RestPoint, 1e-4f);
    EXPECT_FALSE(roll->Roll->IsRolling());
    EXPECT_FALSE(roll->Roll->IsFinish());
}

// The two ends matter most: frame 75 rests at 1.0, the clip's very end, and must still not count
// as finished.
INSTANTIATE_TEST_SUITE_P(Frames, RestPoints,
                         ::testing::Values(RestCase{"AtTheStart", 0, 0.0f}, RestCase{"FifteenOf75", 15, 0.2f},
                                           RestCase{"LastFrame", 75, 1.0f}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A level is built in the middle of a frame (its template loads in the main-thread phase) and
// drawn in that frame: its rolls must already show their rest points, not their clip's first pose.
TEST_F(RollFixture, ARollBuiltInTheMiddleOfAFrameIsDrawnAtItsRestPointInThatFrame) {
    // Begin is not called here, so the roll has to find its rest pose without the rolls controller
    // having gathered it.
    std::unique_ptr<Engine::SceneObject> level = Engine::World::CreateDetached("Built later");
    auto roll = MakeRoll(*level, Data, {.StartFrame = 30});
    bool built = false;
    float drawnAt = -1.0f;
    W->AddPhaseCallback(Engine::FramePhase::MainThread, [&] {
        // The callback runs each frame, but the level can be moved into the world only once.
        if (!built) {
            built = true;
            W->Attach(std::move(level), &Rolls->GetObject().GetTransform());
        }
    });
    W->AddPhaseCallback(Engine::FramePhase::Render, [&] {
        // The negative start value marks "not drawn yet", so only the first render after the
        // attach is recorded.
        if (built && drawnAt < 0.0f) {
            drawnAt = roll->Model->GetTransform().LocalPosition().z;
        }
    });
    W.Step();
    ASSERT_TRUE(built);
    // Frame 30 of 75 is 0.4 of the clip, which is z = 2; the clip's first pose would give 0.
    EXPECT_NEAR(drawnAt, 5.0f * 30.0f / 75.0f, 1e-4f);
    W.Step(3);
    EXPECT_NEAR(roll->Model->GetTransform().LocalPosition().z, drawnAt, 1e-4f) << "and it stays there";
    EXPECT_FALSE(roll->Roll->IsRolling());
}

TEST_F(RollFixture, TapWhileRollingForwardsReturnsToTheRestPointAndFreezes) {
    auto roll = Add({.StartFrame = 15});
    Begin();
    roll->Roll->ClickHandler();
    // The small margin absorbs rounding: 0.2 to 0.6 takes 50 steps of 0.008, and their float sum
    // may fall just short.
    ASSERT_TRUE(StepUntil([&] { return roll->State().NormalizedTime >= 0.6f - 1e-5f; }));
    const float at = roll->State().NormalizedTime;
    EXPECT_NEAR(at, 0.6f, Step);

    // Turning round mirrors the time: about 0.6 forwards becomes about 0.4 in reverse, which is
    // the same pose. From there the reverse time climbs to 0.8, the rest point 0.2 seen from the
    // other end.
    roll->Roll->ClickHandler();
    EXPECT_TRUE(roll->Reverse());
    EXPECT_FLOAT_EQ(roll->State().NormalizedTime, 1.0f - at);  // the pose does not jump
    EXPECT_EQ(roll->Animator->Speed(), 1.0f);
    EXPECT_FALSE(roll->Roll->IsRolling());

    ASSERT_TRUE(StepUntil([&] { return roll->Animator->Speed() == 0.0f; }));
    EXPECT_GE(roll->State().NormalizedTime, 0.8f - 1e-5f);
    // The roll freezes on the first frame at or past 0.8, so it overshoots by less than one step.
    EXPECT_LT(roll->State().NormalizedTime, 0.8f + Step + 1e-5f);
    const float frozen = roll->State().NormalizedTime;
    W.Step(30);
    EXPECT_FLOAT_EQ(roll->State().NormalizedTime, frozen);
    EXPECT_EQ(roll->Clicks, 2);
}

TEST_F(RollFixture, TwoQuickTapsGoForwardsThenStraightBack) {
    auto roll = Add({.StartFrame = 15});
    Begin();
    roll->Roll->ClickHandler();
    // Three frames move the roll at most 0.024 past its rest point, so the way back is only a few
    // frames long.
    W.Step(3);
    roll->Roll->ClickHandler();
    ASSERT_TRUE(StepUntil([&] { return roll->Animator->Speed() == 0.0f; }));
    EXPECT_TRUE(roll->Reverse());
    EXPECT_NEAR(roll->ForwardPosition(), 0.2f, Step + 1e-5f);
    EXPECT_FALSE(roll->Roll->IsFinish());
}

TEST_F(RollFixture, BackStepAtHalfwayFreezes002BehindAndTheNextTapGoesOnFromThere) {
    auto roll = Add({});
    Begin();
    roll->Roll->ClickHandler();
    ASSERT_TRUE(StepUntil([&] { return roll->State().NormalizedTime >= 0.5f - 1e-5f; }));
    const float contact = roll->State().NormalizedTime;
    // Called directly, so no second roll is needed. A contact at 0.5 moves the rest point to 0.48,
    // and the reverse state then runs from 0.5 to 0.52.
    roll->Roll->CollideWithOtherToiletRoll();
    EXPECT_EQ(roll->Impacts, 1);
    EXPECT_FLOAT_EQ(roll->Animation->CurrentStartRollingTime(), contact - 0.02f);
    EXPECT_TRUE(roll->Reverse());

    ASSERT_TRUE(StepUntil([&] { return roll->Animator->Speed() == 0.0f; }));
    const float frozenAt = roll->ForwardPosition();
    EXPECT_NEAR(frozenAt, contact - 0.02f, Step + 1e-5f);
    // The reverse run may end slightly behind the new rest point but not ahead of it, so the roll
    // keeps its full 0.02 distance from the contact.
    EXPECT_LE(frozenAt, contact - 0.02f + 1e-5f);

    roll->Roll->ClickHandler();
    EXPECT_TRUE(roll->Roll->IsRolling());
    // The forward state picks up at the frozen pose, not at the roll's authored start frame.
    EXPECT_FLOAT_EQ(roll->State().NormalizedTime, frozenAt);
}

TEST_F(RollFixture, BackStepRightAtTheStartRunsTheReverseStateOutAndStillStops) {
    auto roll = Add({});
    Begin();
    roll->Roll->ClickHandler();
    W.Step(1);  // forward position 0: the rest point becomes -0.02
    roll->Roll->CollideWithOtherToiletRoll();
    EXPECT_LT(roll->Animation->CurrentStartRollingTime(), 0.0f);
    ASSERT_TRUE(StepUntil([&] { return roll->Animator->Speed() == 0.0f; }));
    // The target is 1 + 0.02 = 1.02, beyond the end of the reverse state. The roll stops only
    // because the state's time keeps counting past 1; held at 1, it would never get there and the
    // wait above would run out.
    EXPECT_GE(roll->State().NormalizedTime, 1.0f - roll->Animation->CurrentStartRollingTime() - 1e-5f);
    EXPECT_NEAR(roll->Model->GetTransform().LocalPosition().z, 0.0f, 1e-4f);  // the pose stays at the start
}

TEST_F(RollFixture, FinishedRollIgnoresTapsButStillRaisesOnClick) {
    // Frame 60 of 75 starts at 0.8, leaving about 25 frames to the end.
    auto roll = Add({.StartFrame = 60});
    Begin();
    roll->Roll->ClickHandler();
    ASSERT_TRUE(StepUntil([&] { return roll->Roll->IsFinish(); }));
    // A finished roll still reports that it is rolling, so IsRolling alone does not tell whether
    // it is under way.
    EXPECT_TRUE(roll->Roll->IsRolling());
    // With the animator disabled the state's time stands still, which is why the same end value is
    // expected after the second tap.
    EXPECT_FALSE(roll->Animator->Enabled());
    const float end = roll->State().NormalizedTime;
    EXPECT_GE(end, 1.0f);

    roll->Roll->ClickHandler();
    W.Step(10);
    EXPECT_EQ(roll->Clicks, 2);
    EXPECT_TRUE(roll->State().IsName("Rolling"));
    EXPECT_FLOAT_EQ(roll->State().NormalizedTime, end);
    EXPECT_EQ(Game->WinCalls, 1);  // finishing happened once, tapping again changed nothing
}

TEST_F(RollFixture, InactiveRollIgnoresTapsWithoutAnEvent) {
    auto roll = Add({});
    Begin();
    // Unlike a finished roll, an inactive one does not even raise OnClick, so the count stays at
    // 0.
    roll->Roll->SetIsActiveClick(false);
    roll->Roll->ClickHandler();
    W.Step(10);
    EXPECT_EQ(roll->Clicks, 0);
    EXPECT_FALSE(roll->Roll->IsRolling());
    EXPECT_EQ(roll->Animator->Speed(), 0.0f);
}

TEST_F(RollFixture, ControllerWithoutTheRollingClipLogsTheRollAndRestsAtTheStart) {
    // The states exist, but the lookup by clip name fails. With a total of 0 frames, start frame
    // 30 cannot become a fraction of the clip, so the rest point is 0 and the reverse time is 1.
    auto roll = Add({.Name = "Odd roll", .StartFrame = 30, .ClipName = "Unrolling"});
    Begin();
    EXPECT_TRUE(W.Log().Contains("Odd roll", "no clip named 'Rolling'"));
    EXPECT_EQ(roll->Animation->TotalFrame(), 0);
    EXPECT_FLOAT_EQ(roll->Animation->CurrentStartRollingTime(), 0.0f);
    EXPECT_TRUE(roll->Reverse());
    EXPECT_FLOAT_EQ(roll->State().NormalizedTime, 1.0f);
}

}  // namespace
