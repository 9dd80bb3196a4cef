// The Animator in the frame loop: normalized time, Play, speed, enable, transitions, blending and
// the bindings to objects and component properties.

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/animation/AnimationParsing.h"
#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/animation/AnimationFixtures.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using Engine::Animator;

// A component with an animatable float, standing in for a roll's paper strip.
class Strip final : public Engine::Component {
public:
    float Length() const { return _length; }
    void SetLength(float v) { _length = v; }
    static void DescribeType(Engine::ComponentType<Strip>& type) {
        // Registers the float under the name that curve properties use after the component name,
        // as in "Strip.Length".
        type.Animatable("Length", &Strip::Length, &Strip::SetLength);
    }

private:
    float _length = 0.0f;
};

// Runs a function in its Update hook, that is, in the frame before that frame's Animation phase.
class OnUpdate final : public Engine::Component {
public:
    std::function<void()> Call;
    void Update() override {
        if (Call) {
            // Call is moved out and cleared before it runs, so it fires once and may itself set a
            // new Call for a later frame. The explicit nullptr is needed because a moved-from
            // std::function is left in an unspecified state.
            auto call = std::move(Call);
            Call = nullptr;
            call();
        }
    }
};

// Parses a controller written in the test itself; "inline" takes the place of the file name that
// Fixture passes.
std::shared_ptr<const Engine::AnimationController> Controller(const nlohmann::json& json) {
    return std::make_shared<const Engine::AnimationController>(
        Engine::ParseAnimationController(json, "inline"));
}

std::shared_ptr<const Engine::AnimationController> Fixture(const std::string& name) {
    return std::make_shared<const Engine::AnimationController>(
        Engine::ParseAnimationController(Testing::ReadAnimationFixture(name), name));
}

// Play and GetCurrentStateInfo work with hashes, so the strings must match the state names in the
// fixture exactly, including the space in the second one.
const std::int32_t Rolling = Animator::StringToHash("Rolling");
const std::int32_t RollingReverse = Animator::StringToHash("Rolling reverse");

// A roll: root with the animator, child "Model", grandchild "Model/Strip" with a Strip.
// 0.05 s frames: one frame is 0.02 of the 2.5 s rolling clip.
class RollRig : public ::testing::Test {
protected:
    RollRig() : tw(0.05f) {
        // The name given here is the first half of the "Strip.Length" property; the type is
        // registered before the rig adds its Strip and sets the controller.
        tw->Components().Register<Strip>("Strip");
        Engine::SceneObject& root = tw->CreateObject("Roll");
        model = &root.CreateChild("Model");
        strip = &model->CreateChild("Strip").AddComponent<Strip>();
        hook = &root.AddComponent<OnUpdate>();
        animator = &root.AddComponent<Animator>();
        animator->SetController(Fixture("roll.controller.json"));
    }

    float Z() const { return model->GetTransform().LocalPosition().z; }
    // Normalized time is counted in clip lengths, not seconds: 0.5 s into the 2.5 s clip reads
    // 0.2.
    float N() const { return animator->GetCurrentStateInfo(0).NormalizedTime; }
    // The pose of forward position f of the rolling clip.
    static float ZAt(float f) { return 5.0f * f; }

    Testing::TestWorld tw;
    // These pointers are borrowed from the world in tw. Once a test destroys the model, model and
    // strip must not be used again.
    Engine::SceneObject* model = nullptr;
    Strip* strip = nullptr;
    OnUpdate* hook = nullptr;
    Animator* animator = nullptr;
};

TEST_F(RollRig, DefaultStateStartsAtZeroAndAdvancesWithScaledTime) {
    // The first frame shows time 0 without advancing. That is why later tests step 1 + n frames,
    // or 11, to get n or 10 advances.
    tw.Step();
    EXPECT_EQ(animator->GetCurrentStateInfo(0).NameHash, Rolling);
    EXPECT_FLOAT_EQ(N(), 0.0f);
    EXPECT_FLOAT_EQ(Z(), 0.0f);
    EXPECT_FLOAT_EQ(strip->Length(), 1.0f);
    // 10 frames of 0.05 s are 0.5 s, and 0.5 / 2.5 = 0.2.
    tw.Step(10);
    EXPECT_NEAR(N(), 0.2f, 1e-5f);
    EXPECT_NEAR(Z(), ZAt(0.2f), 1e-4f);
    // At half time scale the next 10 frames count for 0.25 s, which adds 0.1 rather than 0.2.
    tw->GetTime().SetTimeScale(0.5f);
    tw.Step(10);
    EXPECT_NEAR(N(), 0.3f, 1e-5f);
}

TEST_F(RollRig, NormalizedTimeGrowsPastOneWhileThePoseStaysAtTheEnd) {
    tw.Step(1 + 60);  // 3 s of a 2.5 s clip
    const Engine::AnimatorStateInfo info = animator->GetCurrentStateInfo(0);
    EXPECT_NEAR(info.NormalizedTime, 1.2f, 1e-4f);
    EXPECT_FLOAT_EQ(info.Length, 2.5f);
    EXPECT_FALSE(info.Loop);
    EXPECT_FLOAT_EQ(Z(), 5.0f);
    EXPECT_FLOAT_EQ(strip->Length(), 6.0f);
    // Another 2.5 s adds exactly one clip length, 1.2 to 2.2, although the clip does not loop and
    // its pose no longer changes.
    tw.Step(50);
    EXPECT_NEAR(N(), 2.2f, 1e-4f);
    EXPECT_FLOAT_EQ(Z(), 5.0f);
}

TEST_F(RollRig, PlayFromTShowsThePoseOfTInThatFrame) {
    tw.Step(20);
    // The hook runs before the Animation phase of the same frame, so this frame must already show
    // 0.7. The frame's own 0.02 is not added until the next step, which gives 0.72.
    hook->Call = [&] { animator->Play(Rolling, 0, 0.7f); };
    tw.Step();
    EXPECT_FLOAT_EQ(N(), 0.7f);
    EXPECT_NEAR(Z(), ZAt(0.7f), 1e-4f);
    tw.Step();
    EXPECT_NEAR(N(), 0.72f, 1e-5f);

    // Played between frames (after the last Animation phase): the next pose write shows t.
    animator->Play(RollingReverse, 0, 0.25f);
    // The state info answers for the new state at once, before a frame has written its pose.
    EXPECT_EQ(animator->GetCurrentStateInfo(0).NameHash, RollingReverse);
    EXPECT_FLOAT_EQ(N(), 0.25f);
    tw.Step();
    EXPECT_FLOAT_EQ(N(), 0.25f);
    // The reverse state at 0.25 shows the forward pose of 0.75, so z is 3.75.
    EXPECT_NEAR(Z(), ZAt(0.75f), 1e-4f);
}

TEST_F(RollRig, SpeedScalesTheRateAndZeroFreezes) {
    tw.Step(11);
    animator->SetSpeed(0.0f);
    const float n = N();
    const float z = Z();
    tw.Step(30);
    EXPECT_FLOAT_EQ(N(), n);
    EXPECT_FLOAT_EQ(Z(), z);
    animator->SetSpeed(2.0f);
    // 5 frames at double speed add 5 * 0.02 * 2 = 0.2.
    tw.Step(5);
    EXPECT_NEAR(N(), n + 0.2f, 1e-5f);
}

// Frozen, the pose is written again and again but changes nothing: the model's stamp stays, so
// physics has nothing to push; what something else moved meanwhile is put back at once, and the
// pose is exactly the one of that time, as when it was first written.
TEST_F(RollRig, AtRestItMovesNoStampAndStillPutsItsPoseBack) {
    tw.Step(11);
    animator->SetSpeed(0.0f);
    // One frame runs at speed 0 before the stamp is read, so the baseline belongs to a pose that
    // is already at rest.
    tw.Step();
    const Engine::Transform& t = model->GetTransform();
    const std::uint64_t stamp = t.ChangeStamp();
    const float z = Z();
    const float length = strip->Length();
    tw.Step(10);
    EXPECT_EQ(t.ChangeStamp(), stamp);
    // Compared exactly, not nearly: even a rounding difference between two writes of the same time
    // would count as a change.
    EXPECT_EQ(Z(), z);

    model->GetTransform().SetLocalPosition({0.0f, 0.0f, -3.0f});
    strip->SetLength(-1.0f);
    tw.Step();
    EXPECT_EQ(Z(), z);
    EXPECT_EQ(strip->Length(), length);
    // The outside move and the write that undid it both fall before this point, so a new baseline
    // is needed to show that the stamp settles again.
    const std::uint64_t putBack = t.ChangeStamp();
    tw.Step(5);
    EXPECT_EQ(t.ChangeStamp(), putBack);

    animator->SetSpeed(1.0f);
    tw.Step();
    EXPECT_GT(Z(), z);
    EXPECT_NE(t.ChangeStamp(), putBack);
}

TEST_F(RollRig, ASpeedOrATimeThatIsNotFiniteIsRefusedAndPlayGoesOn) {
    tw.Step(11);
    animator->SetSpeed(1.0f);
    // Both refused values leave the earlier speed of 1 in force. If NaN got through, it would
    // spread into the time and from there into the pose.
    animator->SetSpeed(std::numeric_limits<float>::quiet_NaN());
    animator->SetSpeed(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(animator->Speed(), 1.0f);
    animator->Play(RollingReverse, 0, std::numeric_limits<float>::quiet_NaN());
    // The time stood at 0.2 before the call, so 0 shows that Play did take effect, with the start
    // of the state in place of the NaN.
    EXPECT_FLOAT_EQ(N(), 0.0f);
    tw.Step(5);
    EXPECT_TRUE(std::isfinite(N()));
    EXPECT_TRUE(std::isfinite(Z()));
}

TEST_F(RollRig, DisabledNeitherAdvancesNorWritesAndResumesWhereItWas) {
    tw.Step(11);
    const float n = N();
    animator->SetEnabled(false);
    model->GetTransform().SetLocalPosition({0.0f, 0.0f, -3.0f});
    tw.Step(20);
    EXPECT_FLOAT_EQ(N(), n);
    EXPECT_FLOAT_EQ(Z(), -3.0f);
    // A disabled animator also drops out of the world's count of animators, so it is not merely
    // skipped when poses are written.
    EXPECT_EQ(Engine::Animation::Of(tw.World()).AnimatorCount(), 0u);
    animator->SetEnabled(true);
    tw.Step();
    // Unlike the first frame after Play, the first frame after enabling does advance, so the
    // result is n + 0.02 and not n.
    EXPECT_NEAR(N(), n + 0.02f, 1e-5f);
    EXPECT_NEAR(Z(), ZAt(n + 0.02f), 1e-4f);
}

// The roll's switch: reverse at 1 - t shows the forward pose of t, and back again.
class ReverseSwitch : public RollRig, public ::testing::WithParamInterface<int> {};

// With t = 0.2 the reverse state is entered at 0.8. Both show z = 1, so a switch in either
// direction must not make the model jump.
TEST_P(ReverseSwitch, KeepsThePoseWhenSwitchingAtTAndOneMinusT) {
    tw.Step(1 + GetParam());
    const float t = N();
    const Engine::Quat rotation = model->GetTransform().LocalRotation();
    const float length = strip->Length();
    auto expectSamePose = [&] {
        EXPECT_NEAR(Z(), ZAt(t), 1e-4f);
        // q and -q are the same rotation, so the absolute value of the dot product is compared
        // with 1.
        EXPECT_NEAR(std::abs(glm::dot(model->GetTransform().LocalRotation(), rotation)), 1.0f, 1e-5f);
        EXPECT_NEAR(strip->Length(), length, 1e-4f);
    };

    animator->Play(RollingReverse, 0, 1.0f - t);
    tw.Step();
    expectSamePose();
    tw.Step(3);  // running backwards
    // 3 frames backwards lower the forward position by 0.06: from t = 0.2 to 0.14, where z is 0.7.
    EXPECT_NEAR(Z(), ZAt(t - 0.06f), 1e-3f);

    animator->Play(RollingReverse, 0, 1.0f - t);
    tw.Step();
    // The way back uses the time read from the animator, as a caller would: r is 1 - t, so 1 - r
    // leads back to t.
    const float r = N();
    animator->Play(Rolling, 0, 1.0f - r);
    tw.Step();
    expectSamePose();
}

// The frame counts give t = 0.2, 0.5 and 0.86. A new value must stay above 3 frames, or the
// backwards run passes the start of the clip and the straight line of ZAt no longer applies, and
// at most 50, where the clip ends.
INSTANTIATE_TEST_SUITE_P(Frames, ReverseSwitch, ::testing::Values(10, 25, 43));

TEST_F(RollRig, UnknownStatesLayersAndParametersAreLoggedAndChangeNothing) {
    tw.Step(5);
    animator->Play(Animator::StringToHash("Jump"), 0, 0.5f);
    animator->Play(Rolling, 3, 0.5f);
    animator->SetBool(Animator::StringToHash("Roll"), true);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).NameHash, Rolling);
    // 5 frames are 4 advances, 4 * 0.02 = 0.08. Had one of the refused Play calls been taken, this
    // would read 0.5.
    EXPECT_NEAR(N(), 0.08f, 1e-5f);
    EXPECT_TRUE(tw.Log().Contains("no state with hash", "Roll"));
    EXPECT_TRUE(tw.Log().Contains("layer 3"));
    EXPECT_TRUE(tw.Log().Contains("no parameter with hash"));
}

TEST_F(RollRig, ClipsListNamesLengthsAndFrameRates) {
    // The forward and the reverse state share one clip, so the list has one entry although both
    // states exist.
    ASSERT_EQ(animator->Clips().size(), 1u);
    const Engine::AnimationClip& clip = *animator->Clips()[0];
    EXPECT_EQ(clip.Name(), "Rolling");
    EXPECT_FLOAT_EQ(clip.Length(), 2.5f);
    EXPECT_FLOAT_EQ(clip.FrameRate(), 30.0f);
    EXPECT_TRUE(animator->HasState(0, RollingReverse));
}

TEST_F(RollRig, ADestroyedTargetIsSkipped) {
    tw.Step(3);
    // The strip is a child of the model and goes with it, so both targets of the clip vanish while
    // the animator on the root keeps its time: 12 advances in all, 0.24.
    tw->Destroy(*model);
    tw.Step(10);
    EXPECT_NEAR(N(), 0.24f, 1e-5f);
}

// The stick figure: Idle (looping) -> Grab_Roll when Roll is set; Grab_Roll -> Carry at its end with
// a 0.5 s cross-fade; Carry -> Happy when Happy is set, at the next exit time of 0.5 of a pass.
class StickmanRig : public ::testing::Test {
protected:
    StickmanRig() : tw(0.05f) {
        root = &tw->CreateObject("Stickman");
        hand = &root->CreateChild("Hand");
        glove = &hand->CreateChild("Glove");
        animator = &root->AddComponent<Animator>();
        animator->SetController(Fixture("stickman.controller.json"));
    }
    Engine::AnimatorStateInfo Info() const { return animator->GetCurrentStateInfo(0); }
    float HandX() const { return hand->GetTransform().LocalPosition().x; }

    Testing::TestWorld tw;
    Engine::SceneObject* root = nullptr;
    Engine::SceneObject* hand = nullptr;
    Engine::SceneObject* glove = nullptr;
    Animator* animator = nullptr;
};

TEST_F(StickmanRig, ALoopingClipCountsPassesAndSamplesTheFraction) {
    // NormalizedTime keeps the whole passes, 2.25, while the pose is sampled at the fraction 0.25.
    // Five more frames bring it to 2.5 and the pose of 0.5.
    tw.Step(1 + 45);  // 2.25 s of a 1 s loop
    EXPECT_TRUE(Info().IsName("Idle"));
    EXPECT_TRUE(Info().Loop);
    EXPECT_NEAR(Info().NormalizedTime, 2.25f, 1e-4f);
    EXPECT_NEAR(root->GetTransform().LocalPosition().y, 0.5f, 1e-3f);  // as at 0.25
    tw.Step(5);
    EXPECT_NEAR(root->GetTransform().LocalPosition().y, 1.0f, 1e-3f);  // as at 0.5
}

TEST_F(StickmanRig, ATransitionWithoutExitTimeFollowsItsParameterInTheSameAdvance) {
    const std::int32_t roll = Animator::StringToHash("Roll");
    tw.Step(40);
    EXPECT_TRUE(Info().IsName("Idle"));
    animator->SetBool(roll, true);
    EXPECT_TRUE(animator->GetBool(roll));
    // One frame is enough to leave Idle and to write the first pose of Grab_Roll, at time 0. The
    // state does not change a frame later than its pose.
    tw.Step();
    EXPECT_EQ(Info().NameHash, Animator::StringToHash("Grab_Roll"));
    // NameHash covers the state name alone; FullPathHash covers the layer name, a dot and the
    // state name.
    EXPECT_EQ(Info().FullPathHash, Animator::StringToHash("Base Layer.Grab_Roll"));
    EXPECT_FLOAT_EQ(Info().NormalizedTime, 0.0f);
    EXPECT_FALSE(glove->ActiveSelf());  // Grab_Roll's first key switches it off
    tw.Step(10);
    EXPECT_NEAR(Info().NormalizedTime, 0.5f / 1.3f, 1e-4f);
    EXPECT_TRUE(glove->ActiveSelf());
}

TEST_F(StickmanRig, ExitTimeWaitsForTheSourceStateAndTheCrossFadeBlends) {
    animator->Play(Animator::StringToHash("Grab_Roll"), 0, 0.0f);
    tw.Step(1 + 25);  // 1.25 s of 1.3 s
    EXPECT_TRUE(Info().IsName("Grab_Roll"));
    EXPECT_FALSE(animator->IsInTransition(0));
    // 1.25 s plus 2 frames is 1.35 s, so the fade began at 1.3 s and is 0.05 s old. Until it ends,
    // the current state is still the source and Carry is reported as the next state.
    tw.Step(2);
    ASSERT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(Info().IsName("Grab_Roll"));
    EXPECT_TRUE(animator->GetNextStateInfo(0).IsName("Carry"));
    // Hand x: 2 at Grab_Roll's end, 4 in Carry; a quarter into the fade.
    tw.Step(2);
    // Carry's clip lasts 1 s, so its normalized time equals the seconds since the fade began. 0.15
    // s of the 0.5 s fade gives w = 0.3 and a hand x of 2.6.
    const float w = (animator->GetNextStateInfo(0).NormalizedTime) / 0.5f;
    EXPECT_NEAR(w, 0.3f, 1e-4f);
    EXPECT_NEAR(HandX(), 2.0f + 2.0f * w, 1e-3f);
    EXPECT_TRUE(glove->ActiveSelf());  // switches flip at the middle
    // Now 0.3 s into the fade, w = 0.6. That is past the middle, so the glove takes Carry's value;
    // on/off values cannot be blended.
    tw.Step(3);
    EXPECT_FALSE(glove->ActiveSelf());
    // At 0.55 s the 0.5 s fade is over and Carry becomes the current state.
    tw.Step(5);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(Info().IsName("Carry"));
    EXPECT_FLOAT_EQ(HandX(), 4.0f);
}

TEST_F(StickmanRig, ALoopingExitTimeIsReachedOncePerPass) {
    const std::int32_t happy = Animator::StringToHash("Happy");
    animator->Play(Animator::StringToHash("Carry"), 0, 0.0f);
    tw.Step(1 + 14);  // 0.7: past this pass's exit time
    // Happy is set at 0.7, after 0.5 has gone by. The condition alone must not start the
    // transition; it waits for 1.5, so 1.45 is still Carry and 1.55 is Happy.
    animator->SetBool(happy, true);
    tw.Step(15);  // 1.45
    EXPECT_TRUE(Info().IsName("Carry"));
    tw.Step(2);  // passes 1.5
    EXPECT_TRUE(Info().IsName("Happy"));
}

// Each interpolation kind between two keys (0, 0) and (1, 1), sampled a quarter of the way.
struct CurveCase {
    const char* Name;
    const char* Interpolation;
    // Slope with which the curve leaves the first key, in value per second.
    float OutTangent;
    // Slope with which the curve arrives at the second key.
    float InTangent;
    float Expected;
};

class CurveKinds : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveKinds, SampleAsAuthored) {
    const CurveCase& c = GetParam();
    Testing::TestWorld tw(0.05f);
    // The case's values are spliced into the JSON text. std::to_string writes 2 as 2.000000, which
    // is still a valid JSON number.
    auto controller = Controller(nlohmann::json::parse(R"({
        "clips": [{"name": "C", "length": 1, "curves": [{"property": "localScale.y", "keys": [
            {"time": 0, "value": 0, "interpolation": ")" +
                                                       std::string(c.Interpolation) + R"(", "outTangent": )" +
                                                       std::to_string(c.OutTangent) + R"(},
            {"time": 1, "value": 1, "inTangent": )" + std::to_string(c.InTangent) +
                                                       R"(}]}]}],
        "layers": [{"states": [{"name": "S", "clip": "C"}]}]})"));
    Engine::SceneObject& o = tw->CreateObject("O");
    Animator& animator = o.AddComponent<Animator>();
    animator.SetController(controller);
    // The first frame after Play shows the requested time unchanged, so a single step samples the
    // curve at exactly 0.25.
    animator.Play(Animator::StringToHash("S"), 0, 0.25f);
    tw.Step();
    EXPECT_NEAR(o.GetTransform().LocalScale().y, c.Expected, 1e-5f);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().x, 1.0f);  // untouched axes keep their value
}

// The tangent cases follow the cubic Hermite form. At 0.25 flat tangents leave 3t^2 - 2t^3 =
// 0.15625; slopes of 2 add 2 * (0.140625 - 0.046875) = 0.1875, which makes 0.34375.
INSTANTIATE_TEST_SUITE_P(Cases, CurveKinds,
                         ::testing::Values(CurveCase{"Constant", "constant", 0, 0, 0.0f},
                                           CurveCase{"Linear", "linear", 0, 0, 0.25f},
                                           CurveCase{"TangentFlat", "tangent", 0, 0, 0.15625f},
                                           CurveCase{"TangentSteep", "tangent", 2, 2, 0.34375f}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(AnimatorLayers, ALaterLayerOverridesWhatItAnimates) {
    Testing::TestWorld tw(0.05f);
    auto controller = Controller(nlohmann::json::parse(R"({
        "clips": [
            {"name": "Move", "length": 1, "curves": [
                {"property": "localPosition.x", "keys": [{"time": 0, "value": 1}]},
                {"property": "localPosition.y", "keys": [{"time": 0, "value": 2}]}]},
            {"name": "Lift", "length": 1, "curves": [
                {"property": "localPosition.y", "keys": [{"time": 0, "value": 7}]},
                {"property": "localEulerAngles.y", "keys": [{"time": 0, "value": 90}]}]}],
        "layers": [
            {"name": "Base", "states": [{"name": "Move", "clip": "Move"}]},
            {"name": "Top", "states": [{"name": "Lift", "clip": "Lift"}]}]})"));
    Engine::SceneObject& o = tw->CreateObject("O");
    Animator& animator = o.AddComponent<Animator>();
    animator.SetController(controller);
    tw.Step();
    ASSERT_EQ(animator.LayerCount(), 2);
    // Both layers animate y and the later one wins, 7 over 2. x comes from the base layer, as Top
    // has no curve for it, and the single-key curves hold their value throughout.
    EXPECT_EQ(o.GetTransform().LocalPosition(), Engine::Vec3(1.0f, 7.0f, 0.0f));
    EXPECT_NEAR(o.GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_TRUE(animator.GetCurrentStateInfo(1).IsName("Lift"));
    EXPECT_EQ(animator.GetCurrentStateInfo(1).FullPathHash, Animator::StringToHash("Top.Lift"));
}

TEST(AnimatorBindings, MissingTargetsAreLoggedOnceAndTheRestStillAnimates) {
    Testing::TestWorld tw(0.05f);
    auto controller = Controller(nlohmann::json::parse(R"({
        "clips": [{"name": "C", "length": 1, "curves": [
            {"path": "Arm/Hand", "property": "localPosition.x", "keys": [{"time": 0, "value": 1}]},
            {"path": "Arm", "property": "Strip.Length", "keys": [{"time": 0, "value": 1}]},
            {"path": "Arm", "property": "localPosition.z", "keys": [{"time": 0, "value": 3}]}]}],
        "layers": [{"states": [{"name": "S", "clip": "C"}]}]})"));
    Engine::SceneObject& o = tw->CreateObject("Figure");
    // Arm gets neither a Hand child nor a Strip, so two of the three curves find no target, one
    // for each kind of failure.
    Engine::SceneObject& arm = o.CreateChild("Arm");
    o.AddComponent<Animator>().SetController(controller);
    // Several frames are stepped so that a message repeated per frame would show up as a count of
    // 3.
    tw.Step(3);
    EXPECT_FLOAT_EQ(arm.GetTransform().LocalPosition().z, 3.0f);
    EXPECT_EQ(tw.Log().CountContaining("'Arm/Hand', which does not exist"), 1u);
    EXPECT_EQ(tw.Log().CountContaining("Strip.Length on 'Arm'"), 1u);
}

TEST(AnimatorRegistry, RegistersTheAnimatorWithItsControllerField) {
    Engine::ComponentRegistry registry;
    Engine::RegisterAnimationComponents(registry);
    const Engine::ComponentTypeInfo* info = registry.Find("Animator");
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->Create);
    auto component = info->Create();
    EXPECT_NE(dynamic_cast<Animator*>(component.get()), nullptr);

    // The field the content loader fills: an asset reference named "_controller".
    struct Names final : Engine::IgnoringFieldVisitor {
        std::vector<std::string> Assets;
        void Asset(std::string_view name, Engine::AssetSlot& slot) override {
            Assets.emplace_back(name);
            EXPECT_EQ(slot.AssetType(), std::type_index(typeid(Engine::AnimationController)));
        }
    } names;
    component->VisitFields(names);
    // Comparing the whole list also proves that the animator has no second asset field.
    EXPECT_EQ(names.Assets, std::vector<std::string>{"_controller"});
}

}  // namespace

namespace {

TEST(AnimatorWithoutController, AnswersEmptyAndLogsPlay) {
    Testing::TestWorld tw;
    Animator& animator = tw->CreateObject("Bare").AddComponent<Animator>();
    animator.Play(Animator::StringToHash("Rolling"), 0, 0.5f);
    // Frames without a controller must run through as well; afterwards there is no current state,
    // which reads as name hash 0.
    tw.Step(3);
    EXPECT_EQ(animator.GetCurrentStateInfo(0).NameHash, 0);
    EXPECT_TRUE(animator.Clips().empty());
    EXPECT_TRUE(tw.Log().Contains("Play without a controller", "Bare"));
}

}  // namespace
