// Sequences: intervals, append / join / insert timing, nesting, callback order, loops, and the
// sequences the game builds (coin flight, spawn hop, window show).

#include "tests/engine/tween/TweenFixture.h"

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Engine::Tween;
using Testing::SameRotation;
using Testing::TweenTest;

// Builds timelines from intervals, tweens and nested sequences, then steps the world to chosen
// times and checks positions, scales and callbacks. Append places a tween after what is there,
// Join beside the last one placed and Insert at a given time; the timeline has to be built before
// it starts playing. A tween in a sequence reads its start value when the timeline reaches it, so
// each step depends on what earlier ones left behind. Completion runs from the inside out, the
// held tweens before the sequence. The final tests combine these rules in whole effects.
TEST_F(TweenTest, IntervalCallbackRunsOnceAtOneSecond) {
    int calls = 0;
    double calledAt = -1.0;
    auto seq = tweens.Sequence();
    seq.AppendInterval(1.0f);
    seq.OnComplete([&] {
        ++calls;
        // Read inside the callback to catch the frame it runs in. Four frames of 0.25 s add up to
        // 1 without rounding, which permits the strict comparison below.
        calledAt = tw->GetTime().TimeSinceStart();
    });
    tw.Step(3);
    EXPECT_EQ(calls, 0);
    tw.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(calledAt, 1.0);
    tw.Step(8);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(seq.IsAlive());
}

TEST(TweenTiming, IntervalOfOneSecondAtSixtyFramesEndsOnTheSixtiethFrame) {
    Testing::TestWorld tw;  // 1/60 s frames: their float sum misses 1 s by a rounding error
    int calls = 0;
    TweenSystem::Of(tw.World()).Sequence().AppendInterval(1.0f).OnComplete([&] { ++calls; });
    // After 59 frames about 0.983 s have passed. The sixtieth has to count as the full second
    // although the float sum is slightly off, or the callback would slip by a frame.
    tw.Step(59);
    EXPECT_EQ(calls, 0);
    tw.Step();
    EXPECT_EQ(calls, 1);
}

// Makes a 1 s interval in its first Update: the making frame's time counts.
class WaitsOneSecond final : public Component {
public:
    int Calls = 0;
    // Zero also means that Update has not run yet, and the test's loop waits on it.
    std::uint64_t MadeFrame = 0;
    std::uint64_t Frame = 0;
    void Update() override {
        // Update runs every frame; without the flag each one would start another interval and
        // Calls would keep growing.
        if (!_made) {
            _made = true;
            MadeFrame = GetWorld().GetTime().FrameCount();
            // The lambda holds this, so the component has to live until the interval completes.
            TweenSystem::Of(GetWorld()).Sequence().AppendInterval(1.0f).OnComplete([this] {
                ++Calls;
                Frame = GetWorld().GetTime().FrameCount();
            });
        }
    }

private:
    bool _made = false;
};

TEST_F(TweenTest, TweenMadeInUpdateAdvancesInTheSameFrame) {
    auto& c = obj.AddComponent<WaitsOneSecond>();
    // Steps until the first Update has run, without assuming which frame that is.
    while (c.MadeFrame == 0) {
        tw.Step();
    }
    // The making frame's tween phase advanced it by 0.25 s: three more frames make 1 s.
    tw.Step(2);
    EXPECT_EQ(c.Calls, 0);
    tw.Step();
    EXPECT_EQ(c.Calls, 1);
    EXPECT_EQ(c.Frame, c.MadeFrame + 3);
}

TEST_F(TweenTest, AppendJoinAndInsertPlaceTweensOnTheTimeline) {
    auto& b = tw->CreateObject("B").GetTransform();
    auto& c = tw->CreateObject("C").GetTransform();
    auto& d = tw->CreateObject("D").GetTransform();
    auto seq = tweens.Sequence();
    seq.Append(tweens.Move(tr, {1, 0, 0}, 1).SetEase(Ease::Linear));          // 0 .. 1
    seq.Join(tweens.Move(b, {1, 0, 0}, 0.5f).SetEase(Ease::Linear));          // 0 .. 0.5
    seq.Insert(1.5f, tweens.Move(c, {1, 0, 0}, 0.5f).SetEase(Ease::Linear));  // 1.5 .. 2
    seq.Join(tweens.Move(d, {1, 0, 0}, 0.25f).SetEase(Ease::Linear));         // with the insert
    seq.Append(tweens.Move(tr, {3, 0, 0}, 1).SetEase(Ease::Linear));          // 2 .. 3, from 1
    // The last append starts at 2, where the inserted tween ends, and not at 1.75, where the
    // joined one does; its 1 s then gives 3.
    EXPECT_FLOAT_EQ(seq.Duration(), 3.0f);

    // A time in seconds since the start and the x expected then for tr, b, c and d.
    struct Row {
        float Time, A, B, C, D;
    };
    float t = 0.0f;
    for (const Row& r : std::vector<Row>{{0.25f, 0.25f, 0.5f, 0, 0},
                                         {0.5f, 0.5f, 1, 0, 0},
                                         {1.5f, 1, 1, 0, 0},
                                         {1.75f, 1, 1, 0.5f, 1},
                                         {2.5f, 2, 1, 1, 1},
                                         {3.0f, 3, 1, 1, 1}}) {
        // Steps only the difference from the previous row, so the rows have to stay in rising
        // order of time.
        tw.StepSeconds(r.Time - t);
        t = r.Time;
        EXPECT_NEAR(tr.Position().x, r.A, 1e-5f) << "at " << t;
        EXPECT_NEAR(b.Position().x, r.B, 1e-5f) << "at " << t;
        EXPECT_NEAR(c.Position().x, r.C, 1e-5f) << "at " << t;
        EXPECT_NEAR(d.Position().x, r.D, 1e-5f) << "at " << t;
    }
    EXPECT_FALSE(seq.IsAlive());
}

TEST_F(TweenTest, NestedSequenceOfAnIntervalIsAPause) {
    auto seq = tweens.Sequence();
    seq.Append(tweens.Sequence().AppendInterval(0.5f));
    seq.Append(tweens.Move(tr, {2, 0, 0}, 1).SetEase(Ease::Linear));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    tw.Step(2);
    EXPECT_FLOAT_EQ(tr.Position().x, 0.0f);
    // At 1 s the move has had 0.5 s of its own after the pause, half way to 2.
    tw.Step(2);
    EXPECT_FLOAT_EQ(tr.Position().x, 1.0f);
    tw.Step(2);
    EXPECT_FLOAT_EQ(tr.Position().x, 2.0f);
    EXPECT_FALSE(seq.IsAlive());
}

TEST_F(TweenTest, SequenceReadsEachStartValueWhenItGetsThere) {
    auto seq = tweens.Sequence();
    seq.Append(tweens.Move(tr, {4, 0, 0}, 1).SetEase(Ease::Linear));
    seq.AppendInterval(0.5f);
    seq.Append(tweens.Scale(tr, Vec3(2.0f), 1).SetEase(Ease::Linear));
    // 1.25 s: the move is over and the timeline stands inside the interval from 1 to 1.5.
    tw.Step(5);
    tr.SetLocalScale(Vec3(0.0f));  // changed before the scale tween starts at 1.5 s
    // At 2 s the scale is half way from 0 to 2, which is 1. A start value of 1, read when the
    // tween was made, would give 1.5 instead.
    tw.Step(3);
    EXPECT_NEAR(tr.LocalScale().x, 1.0f, 1e-5f);
}

TEST_F(TweenTest, ALongFramePlaysOneTweenOutBeforeTheNextReadsItsStart) {
    auto seq = tweens.Sequence();
    seq.Append(tweens.Move(tr, {1, 0, 0}, 1).SetEase(Ease::Linear));
    seq.Append(tweens.Move(tr, {2, 0, 0}, 1).SetEase(Ease::Linear));
    // One frame covers the whole first move and half the second. The second must start from 1,
    // giving 1.5; reading its start before the first had finished would give 1.
    tw.SetDt(1.5f);
    tw.Step();
    EXPECT_FLOAT_EQ(tr.Position().x, 1.5f);
}

TEST_F(TweenTest, LastTweenCompletesBeforeItsSequence) {
    std::vector<std::string> order;
    auto seq = tweens.Sequence();
    seq.Append(tweens.Move(tr, {1, 0, 0}, 0.5f).OnComplete([&] { order.push_back("first"); }));
    seq.Append(tweens.Scale(tr, Vec3(2.0f), 0.5f).OnComplete([&] { order.push_back("last"); }));
    seq.OnComplete([&] { order.push_back("sequence"); });
    // At 1 s the last tween and the sequence end in the same frame, so the order comes from the
    // system and not from time.
    tw.Step(4);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "last", "sequence"}));
}

TEST_F(TweenTest, SequenceLoopsRestartTheirTweens) {
    int tweenCalls = 0;
    int sequenceCalls = 0;
    auto seq = tweens.Sequence();
    seq.Append(tweens.LocalMove(tr, {1, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++tweenCalls; }));
    seq.SetLoops(3).OnComplete([&] { ++sequenceCalls; });
    // Half way through the second of three loops: the move has gone back to 0 and reached 0.5,
    // with one completion behind it.
    tw.Step(6);  // 1.5 s
    EXPECT_NEAR(tr.LocalPosition().x, 0.5f, 1e-5f);
    EXPECT_EQ(tweenCalls, 1);
    tw.Step(6);
    EXPECT_FLOAT_EQ(tr.LocalPosition().x, 1.0f);
    EXPECT_EQ(tweenCalls, 3);
    EXPECT_EQ(sequenceCalls, 1);
}

TEST_F(TweenTest, EmptySequenceCompletesAtItsFirstAdvance) {
    int calls = 0;
    tweens.Sequence().OnComplete([&] { ++calls; });
    tw.Step();
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, PlayingSequenceRefusesAdditionsAndTheTweenRunsAlone) {
    auto seq = tweens.Sequence().AppendInterval(1.0f);
    // One frame is enough to count as playing; additions are refused from here on.
    tw.Step();
    auto late = tweens.Move(tr, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
    seq.Append(late);
    EXPECT_TRUE(tw.Log().Contains("already playing"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    // The refused tween still plays by itself: 0.25 s of its 0.5 s brings x to 0.5.
    tw.Step();
    EXPECT_FLOAT_EQ(tr.Position().x, 0.5f);
}

TEST_F(TweenTest, TweenAlreadyInASequenceIsNotTakenTwice) {
    auto t = tweens.Move(tr, {1, 0, 0}, 1);
    auto first = tweens.Sequence().Append(t);
    auto second = tweens.Sequence().Append(t);
    EXPECT_TRUE(tw.Log().Contains("already belongs"));
    EXPECT_FLOAT_EQ(first.Duration(), 1.0f);
    // The second sequence took nothing, so its length stays 0 while the first keeps the tween.
    EXPECT_FLOAT_EQ(second.Duration(), 0.0f);
}

// The coin of a finished roll: rise, three spins and a shrink in the last quarter.
TEST_F(TweenTest, CoinFlightRisesSpinsAndVanishesOnTime) {
    // Eight frames make the 1 s flight, so the shrink covers just the last two.
    tw.SetDt(0.125f);
    bool modelOff = false;
    auto seq = tweens.Sequence();
    seq.Append(tweens.Move(tr, tr.Position() + Vec3(0, 2, 0), 1));
    // Set after the move was made but before any frame runs, so the rotation still starts from
    // this pose.
    tr.SetEulerAngles({90, 0, 0});
    seq.Join(tweens.Rotate(tr, Vec3(90, 0, 3 * 360), 1, RotateMode::FullTurns));
    // The delay counts towards the length: 0.75 + 0.25 ends together with the other two at 1 s.
    seq.Join(tweens.Scale(tr, Vec3(0.0f), 0.25f).SetDelay(0.75f));
    seq.OnComplete([&] { modelOff = true; });
    seq.LinkTo(obj);
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);

    tw.Step(6);  // 0.75 s
    // The delay ends in this very frame, at progress 0, so the scale has not changed at all.
    EXPECT_EQ(tr.LocalScale(), Vec3(1.0f));
    tw.Step();
    EXPECT_LT(tr.LocalScale().x, 1.0f);
    EXPECT_FALSE(modelOff);
    tw.Step();
    EXPECT_EQ(tr.LocalScale(), Vec3(0.0f));
    EXPECT_FLOAT_EQ(tr.Position().y, 2.0f);
    EXPECT_TRUE(SameRotation(tr.Rotation(), EulerToQuat({90, 0, 0})));
    EXPECT_TRUE(modelOff);
}

// The spawner's hop: full size half way, landing at the end, physics back on completion.
TEST_F(TweenTest, SpawnHopGrowsWhileItJumps) {
    tr.SetLocalScale(Vec3(0.0f));
    bool landed = false;
    auto seq = tweens.Sequence();
    seq.Append(tweens.Scale(tr, Vec3(1.5f), 0.5f));
    seq.Join(tweens.Jump(tr, {2, 0.5f, 1}, 1.0f, 1.0f));
    seq.OnComplete([&] { landed = true; });
    tw.Step(2);
    // The growth lasts 0.5 s and is finished exactly, while the jump is at half its time and still
    // above the landing height of 0.5.
    EXPECT_EQ(tr.LocalScale(), Vec3(1.5f));
    EXPECT_GT(tr.Position().y, 0.5f);
    tw.Step(2);
    EXPECT_EQ(tr.Position(), Vec3(2, 0.5f, 1));
    EXPECT_TRUE(landed);
}

}  // namespace
