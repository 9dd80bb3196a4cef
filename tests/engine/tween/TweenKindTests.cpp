// Each kind of tween: values at chosen times, start values, delays, loops, clocks, rotations, jumps.

#include "tests/engine/tween/TweenFixture.h"

#include <functional>

namespace {

using namespace Engine;
using namespace Engine::Tween;
using Testing::SameRotation;
using Testing::TweenTest;

// A canvas-group stand-in: anything with Alpha / SetAlpha fades.
class Group final : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = a; }

private:
    // Starts at 0 because the kind tests read their start value from here and expect a run from 0
    // to 4.
    float _alpha = 0.0f;
};

// A material stand-in that is not a component.
struct Material {
    // Public so that tests can set and read it directly; the zero default is the start value for
    // the endless loop test.
    Vec2 Offset{0.0f};
    Vec2 TextureOffset() const { return Offset; }
    void SetTextureOffset(Vec2 o) { Offset = o; }
};

// One row for each kind of tween. The shared test makes the tween on a child object, sets the ease
// and callback itself, and reads the result back through Read.
struct KindCase {
    const char* Name;
    // Makes the tween of a value from 0 to 4 over 1 s (the target starts at 0), linear.
    std::function<TweenHandle(TweenSystem&, SceneObject&)> Make;
    // Brings the result onto the common 0 to 4 scale; a turn to 40 degrees, for instance, is
    // divided by 10.
    std::function<float(SceneObject&)> Read;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KindCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.Name;
}

// TweenTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TweenKinds : public TweenTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TweenKinds, ReachTheirValuesAtChosenTimes) {
    const KindCase& c = GetParam();
    auto& child = obj.CreateChild("Child");
    // Puts the child at world (0, 0, 5) while its local position stays 0, so a tween that mixed up
    // the two spaces would miss its values.
    tr.SetPosition({0, 0, 5});  // local and world differ for the child
    int completions = 0;
    c.Make(tweens, child).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    // Four frames cover the 1 s tween. The fifth, again expecting 4, shows that the value holds
    // and that the callback does not run twice.
    for (float expected : {1.0f, 2.0f, 3.0f, 4.0f, 4.0f}) {
        tw.Step();
        EXPECT_NEAR(c.Read(child), expected, 1e-4f) << c.Name;
    }
    EXPECT_EQ(completions, 1) << c.Name;
}

// Global because no object owns it: the tween writes to it during later frames, so it has to
// outlive the lambda that starts the tween.
Material gMaterial;

INSTANTIATE_TEST_SUITE_P(
    All, TweenKinds,
    ::testing::Values(
        KindCase{"Move",
                 [](TweenSystem& t, SceneObject& o) {
                     // World z is already 5 through the parent, so only x changes.
                     return t.Move(o.GetTransform(), {4, 0, 5}, 1);
                 },
                 [](SceneObject& o) { return o.GetTransform().Position().x; }},
        KindCase{"LocalMove",
                 [](TweenSystem& t, SceneObject& o) {
                     return t.LocalMove(o.GetTransform(), {0, 4, 0}, 1);
                 },
                 [](SceneObject& o) { return o.GetTransform().LocalPosition().y; }},
        KindCase{"Scale",
                 [](TweenSystem& t, SceneObject& o) {
                     // A new object's scale is 1, so it is set to 0 before the first advance reads
                     // the start value.
                     o.GetTransform().SetLocalScale(Vec3(0.0f));
                     return t.Scale(o.GetTransform(), Vec3(4.0f), 1);
                 },
                 [](SceneObject& o) { return o.GetTransform().LocalScale().z; }},
        KindCase{"RotateFullTurns",
                 [](TweenSystem& t, SceneObject& o) {
                     // 40 degrees in four frames is 10 a frame, which Read turns into 1, 2, 3 and
                     // 4.
                     return t.Rotate(o.GetTransform(), Vec3(0, 40, 0), 1, RotateMode::FullTurns);
                 },
                 [](SceneObject& o) { return o.GetTransform().EulerAngles().y / 10.0f; }},
        KindCase{
            "LocalRotateShortest",
            [](TweenSystem& t, SceneObject& o) { return t.LocalRotate(o.GetTransform(), Vec3(40, 0, 0), 1); },
            [](SceneObject& o) { return o.GetTransform().LocalEulerAngles().x / 10.0f; }},
        KindCase{"GenericFloat",
                 [](TweenSystem& t, SceneObject& o) {
                     // The lambdas copy the pointer; the component belongs to the child, which
                     // stays alive for the whole test.
                     auto* g = &o.AddComponent<Group>();
                     return t.To<float>([g] { return g->Alpha(); }, [g](float v) { g->SetAlpha(v); }, 4.0f,
                                        1);
                 },
                 [](SceneObject& o) { return o.GetComponent<Group>()->Alpha(); }},
        KindCase{"GenericColor",
                 [](TweenSystem& t, SceneObject& o) {
                     auto* g = &o.AddComponent<Group>();
                     return t.To<Color>(
                         [] {
                             return Color{0, 0, 0, 0};
                         },
                         [g](Color c) { g->SetAlpha(c.B); }, Color{1, 1, 4, 1}, 1);
                 },
                 [](SceneObject& o) { return o.GetComponent<Group>()->Alpha(); }},
        KindCase{"Fade",
                 [](TweenSystem& t, SceneObject& o) { return t.Fade(o.AddComponent<Group>(), 4.0f, 1); },
                 [](SceneObject& o) { return o.GetComponent<Group>()->Alpha(); }},
        KindCase{"TextureOffset",
                 [](TweenSystem& t, SceneObject&) {
                     // Equal y at start and target leaves x as the only moving part. Setting the
                     // offset here also clears whatever an earlier run left in the global.
                     gMaterial.Offset = Vec2(0.0f, 7.0f);
                     return t.TextureOffset(gMaterial, Vec2(4.0f, 7.0f), 1);
                 },
                 [](SceneObject&) { return gMaterial.Offset.x; }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    tweens.Move(tr, {8, 0, 0}, 1);
    // OutQuad is 1 - (1 - t)^2: at 0.25 it gives 0.4375, times 8 is 3.5; at 0.5 it gives 0.75,
    // which is 6.
    for (float expected : {3.5f, 6.0f, 7.5f, 8.0f}) {
        tw.Step();
        EXPECT_NEAR(tr.Position().x, expected, 1e-4f);
    }
}

TEST_F(TweenTest, AuthoredCurveMapsTimeToProgress) {
    // Holds still for the first half, then a straight line to the end.
    const Curve curve({{0.0f, 0.0f, 0, 0, CurveInterpolation::Linear},
                       {0.5f, 0.0f, 0, 0, CurveInterpolation::Linear},
                       {1.0f, 1.0f, 0, 0, CurveInterpolation::Linear}});
    tweens.Move(tr, {8, 0, 0}, 1).SetEase(curve);
    // At 0.75 s the curve is half way along its second segment, so progress is 0.5 and x is 4.
    for (float expected : {0.0f, 0.0f, 4.0f, 8.0f}) {
        tw.Step();
        EXPECT_NEAR(tr.Position().x, expected, 1e-4f);
    }
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    tweens.Move(tr, {10, 0, 0}, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    tw.Step();
    tr.SetPosition({6, 0, 0});  // moved by someone else during the delay
    tw.Step();                  // 0.5 s: starts here, from 6
    EXPECT_FLOAT_EQ(tr.Position().x, 6.0f);
    // Half way from 6 to 10 is 8; a start value of 0, read when the tween was made, would give 5.
    tw.Step(2);
    EXPECT_FLOAT_EQ(tr.Position().x, 8.0f);
}

TEST_F(TweenTest, TweensOfOneFrameStartFromWhereTheObjectIsAtTheirFirstAdvance) {
    auto t = tweens.LocalMove(tr, {4, 0, 0}, 1).SetEase(Ease::Linear);
    tr.SetLocalPosition({2, 0, 0});  // made, then the object moved in the same frame
    // Half way from 2 to 4 is 3, while starting from where the object was when the tween was made
    // would give 2.
    tw.Step(2);
    EXPECT_FLOAT_EQ(tr.LocalPosition().x, 3.0f);
    EXPECT_TRUE(t.IsAlive());
}

TEST_F(TweenTest, LoopsRestartFromTheFirstStartValues) {
    int completions = 0;
    tweens.LocalMove(tr, {1, 0, 0}, 1).SetEase(Ease::Linear).SetLoops(2).OnComplete([&] { ++completions; });
    tw.Step(5);  // 1.25 s: a quarter into the second loop
    // The second loop starts again from 0. Reading a new start at the loop's end would find 1,
    // already the target, and x would not move.
    EXPECT_NEAR(tr.LocalPosition().x, 0.25f, 1e-5f);
    EXPECT_EQ(completions, 0);
    tw.Step(3);
    EXPECT_FLOAT_EQ(tr.LocalPosition().x, 1.0f);
    EXPECT_EQ(completions, 1);
    tw.Step(4);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    Material m;
    bool completed = false;
    auto t =
        tweens.TextureOffset(m, {-10, 0}, 2).SetEase(Ease::Linear).SetLoops(InfiniteLoops).OnComplete([&] {
            completed = true;
        });
    // 401 frames of 0.25 s. Fifty loops of 2 s use up 100 s, and the remaining 0.25 s is an eighth
    // of a loop, so x is -1.25.
    tw.Step(4 * 100 + 1);  // 100.25 s: 50 loops and a bit
    EXPECT_NEAR(m.Offset.x, -10.0f * 0.25f / 2.0f, 1e-3f);
    EXPECT_TRUE(t.IsAlive());
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
    auto& other = tw->CreateObject("Other");
    tweens.Move(tr, {1, 0, 0}, 1).SetEase(Ease::Linear).SetUpdateTime(UpdateTime::Unscaled);
    tweens.Move(other.GetTransform(), {1, 0, 0}, 1).SetEase(Ease::Linear);
    // Stops the scaled clock only: the unscaled move gets its 0.5 s while the other one stays at
    // 0.
    tw->GetTime().SetTimeScale(0.0f);
    tw.Step(2);
    EXPECT_FLOAT_EQ(tr.Position().x, 0.5f);
    EXPECT_FLOAT_EQ(other.GetTransform().Position().x, 0.0f);
}

TEST_F(TweenTest, ZeroOrNegativeDurationCompletesAtTheFirstAdvance) {
    int completions = 0;
    tweens.Scale(tr, Vec3(3.0f), 0.0f).OnComplete([&] { ++completions; });
    // A negative length behaves like zero: the target is set and the callback runs in the first
    // frame.
    tweens.Move(tr, {2, 0, 0}, -1.0f).OnComplete([&] { ++completions; });
    tw.Step();
    EXPECT_EQ(tr.LocalScale(), Vec3(3.0f));
    EXPECT_EQ(tr.Position(), Vec3(2, 0, 0));
    EXPECT_EQ(completions, 2);
}

// --- Rotations ---

TEST_F(TweenTest, FullTurnsSpinThreeTimes) {
    // Eight frames, so 1080 degrees become 135 a frame.
    tw.SetDt(1.0f / 8.0f);
    tr.SetEulerAngles({90, 0, 0});
    // The target is the same orientation as the start, three turns on, so a shortest-way rotation
    // would not move at all. FullTurns has to work on the angles themselves.
    tweens.Rotate(tr, Vec3(90, 0, 1080), 1, RotateMode::FullTurns).SetEase(Ease::Linear);
    for (int k = 1; k <= 8; ++k) {
        tw.Step();
        EXPECT_TRUE(SameRotation(tr.Rotation(), EulerToQuat({90, 0, 135.0f * static_cast<float>(k)})))
            << "frame " << k;
    }
    EXPECT_TRUE(SameRotation(tr.Rotation(), EulerToQuat({90, 0, 0})));
}

TEST_F(TweenTest, ShortestRotationCrossesZero) {
    tr.SetEulerAngles({0, 350, 0});
    tweens.Rotate(tr, Vec3(0, 10, 0), 1).SetEase(Ease::Linear);
    // From 350 to 10 through 0 is 20 degrees, 5 a frame. Going the long way round would already be
    // at 265 after the first.
    for (float expected : {355.0f, 0.0f, 5.0f, 10.0f}) {
        tw.Step();
        // SameRotation takes the absolute dot product, because a quaternion and its negative are
        // the same rotation.
        EXPECT_TRUE(SameRotation(tr.Rotation(), EulerToQuat({0, expected, 0}))) << expected;
    }
}

TEST_F(TweenTest, LocalRotationUnderATurnedParentTurnsTheLocalAngle) {
    auto& child = obj.CreateChild("Model");
    tr.SetEulerAngles({0, 90, 0});
    tweens.LocalRotate(child.GetTransform(), Vec3(0, 120, 0), 1).SetEase(Ease::Linear).SetDelay(0.25f);
    // The first frame is spent on the delay and the other two are half of the 1 s turn.
    tw.Step(3);  // half way
    EXPECT_TRUE(SameRotation(child.GetTransform().LocalRotation(), EulerToQuat({0, 60, 0})));
    // Both turns are about y, so the parent's 90 and the local 60 simply add up to 150.
    EXPECT_TRUE(SameRotation(child.GetTransform().Rotation(), EulerToQuat({0, 150, 0})));
}

TEST_F(TweenTest, QuaternionTargetsRotateTheShortestWay) {
    tweens.Rotate(tr, EulerToQuat({0, 0, 80}), 1).SetEase(Ease::Linear);
    tw.Step(2);
    EXPECT_TRUE(SameRotation(tr.Rotation(), EulerToQuat({0, 0, 40})));
}

// --- Jumps ---

TEST_F(TweenTest, JumpPeaksAtItsHeightAndLandsExactly) {
    tr.SetPosition({0, 1, 0});
    const Vec3 landing{3.3f, 0.7f, -1.9f};
    tweens.Jump(tr, landing, 2.0f, 1).SetEase(Ease::Linear);
    tw.Step(2);
    const Vec3 mid = tr.Position();
    // At half time the jump is half way along the straight line, 3.3 / 2, and its full height is
    // added to the line's own y: 0.85 + 2 = 2.85.
    EXPECT_NEAR(mid.x, 1.65f, 1e-5f);
    EXPECT_NEAR(mid.y, (1.0f + 0.7f) * 0.5f + 2.0f, 1e-5f);
    tw.Step(2);
    // Compared exactly: the last frame has to give the target itself, with no rounding left over
    // from the arc.
    EXPECT_EQ(tr.Position(), landing);
}

TEST_F(TweenTest, JumpWithTheDefaultEaseStillLandsExactly) {
    tw.SetDt(0.1f);  // frame times that do not add up to the duration exactly
    const Vec3 landing{0.1f, 0.3f, 0.7f};
    auto t = tweens.Jump(tr, landing, 1.0f, 1);
    float highest = 0.0f;
    // Runs until the tween is gone instead of counting frames, since rounding decides which frame
    // reaches the full second.
    while (t.IsAlive()) {
        tw.Step();
        highest = std::max(highest, tr.Position().y);
    }
    EXPECT_EQ(tr.Position(), landing);
    EXPECT_GT(highest, 1.0f);
}

TEST_F(TweenTest, JumpSnappingRoundsToWholeUnits) {
    // After a quarter of the time the arc is at 4 * 0.25 * 0.75 = 0.75 of its height, and 0.75 *
    // 1.2 = 0.9.
    tweens.Jump(tr, {3, 0, 0}, 1.2f, 1, Snapping::WholeUnits).SetEase(Ease::Linear);
    tw.Step();
    EXPECT_EQ(tr.Position(), Vec3(1, 1, 0));  // (0.75, 0.9, 0) rounded
}

}  // namespace
