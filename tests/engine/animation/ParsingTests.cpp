// Reading controllers and clips from content: the shapes we author, and the faults we must name.

#include "engine/animation/AnimationParsing.h"
#include "engine/animation/Animator.h"
#include "engine/core/ContentError.h"
#include "tests/engine/animation/AnimationFixtures.h"

#include <gtest/gtest.h>

namespace {

// Parses controller fixtures and checks both what a good file becomes and which ContentError a bad
// one raises. The good cases compare indices, defaults and curve data. The bad cases read a good
// fixture, change or remove one place in memory and parse the result, so a table row stands for
// one fault without a file of its own. A separate test pins the hash by which parameters and
// states are looked up.
nlohmann::json ReadFixture(const std::string& name) {
    return Testing::ReadAnimationFixture(name);
}

TEST(AnimationParsing, ReadsStatesTransitionsAndClips) {
    const auto c =
        Engine::ParseAnimationController(ReadFixture("stickman.controller.json"), "stickman.controller.json");

    ASSERT_EQ(c.Parameters().size(), 2u);
    // The lookup takes a hash and gives an index, so the 1 found here is the same parameter whose
    // default is read on the next line.
    EXPECT_EQ(c.FindParameter(Engine::Animator::StringToHash("Happy")), 1);
    EXPECT_FALSE(c.Parameters()[1].DefaultValue);

    ASSERT_EQ(c.Clips().size(), 4u);
    const Engine::AnimationClip* grab = c.FindClip("Grab_Roll");
    // ASSERT leaves the test on failure, so a missing clip is reported here and the dereferences
    // below never see null.
    ASSERT_NE(grab, nullptr);
    EXPECT_FLOAT_EQ(grab->Length(), 1.3f);
    EXPECT_FLOAT_EQ(grab->FrameRate(), 30.0f);
    EXPECT_FALSE(grab->Loop());
    ASSERT_EQ(grab->Curves().size(), 2u);
    EXPECT_EQ(grab->Curves()[1].Path, "Hand/Glove");
    EXPECT_EQ(grab->Curves()[1].Property, Engine::AnimatedProperty::Active);
    // Interpolation belongs to the key, not to the curve: two keys of this one curve differ.
    EXPECT_EQ(grab->Curves()[1].Values.Keys()[0].Interpolation, Engine::CurveInterpolation::Constant);
    EXPECT_EQ(grab->Curves()[1].Values.Keys()[1].Interpolation, Engine::CurveInterpolation::Linear);
    EXPECT_FLOAT_EQ(c.FindClip("Carry")->FrameRate(), 60.0f);  // the default

    ASSERT_EQ(c.Layers().size(), 1u);
    const Engine::AnimatorLayer& layer = c.Layers()[0];
    EXPECT_EQ(layer.DefaultState, 0);
    // A state answers to the hash of its bare name and to that of layer name, dot, state name;
    // both must give index 1.
    EXPECT_EQ(c.FindState(0, Engine::Animator::StringToHash("Grab_Roll")), 1);
    EXPECT_EQ(c.FindState(0, Engine::Animator::StringToHash("Base Layer.Grab_Roll")), 1);
    // Part of a name is no match, and a miss is -1 rather than a usable index.
    EXPECT_EQ(c.FindState(0, Engine::Animator::StringToHash("Grab")), -1);

    const Engine::AnimatorTransition& toGrab = layer.States[0].Transitions.at(0);
    EXPECT_EQ(toGrab.Destination, 1);
    EXPECT_FALSE(toGrab.HasExitTime);
    ASSERT_EQ(toGrab.Conditions.size(), 1u);
    // Names in the JSON become indices while parsing: Destination counts within the layer's
    // states, ParameterIndex within the controller's parameters.
    EXPECT_EQ(toGrab.Conditions[0].ParameterIndex, 0);
    EXPECT_TRUE(toGrab.Conditions[0].Value);
    const Engine::AnimatorTransition& toCarry = layer.States[1].Transitions.at(0);
    EXPECT_TRUE(toCarry.HasExitTime);
    EXPECT_FLOAT_EQ(toCarry.ExitTime, 1.0f);
    EXPECT_FLOAT_EQ(toCarry.Duration, 0.5f);
    // An empty condition list is accepted here because the transition has an exit time. Without
    // one it is a fault, as the NoExitTimeNoCondition case shows.
    EXPECT_TRUE(toCarry.Conditions.empty());
    EXPECT_EQ(layer.States[3].Clip, 3);
}

TEST(AnimationParsing, ComponentPropertiesAndReverseStates) {
    const auto c =
        Engine::ParseAnimationController(ReadFixture("roll.controller.json"), "roll.controller.json");
    const auto& curve = c.Clips()[0]->Curves()[2];
    // A value on a component is kept as a general kind plus two strings, the component type and
    // the property name.
    EXPECT_EQ(curve.Property, Engine::AnimatedProperty::ComponentFloat);
    EXPECT_EQ(curve.ComponentType, "Strip");
    EXPECT_EQ(curve.PropertyName, "Length");
    EXPECT_FLOAT_EQ(c.Layers()[0].States[1].Speed, -1.0f);
    // Playing in reverse takes a speed of -1 on a state that shares its clip with the forward
    // state, not a second clip.
    EXPECT_EQ(c.Layers()[0].States[1].Clip, c.Layers()[0].States[0].Clip);
}

TEST(AnimationParsing, HashIsThirtyTwoBitFnv1a) {
    // Reference values of 32-bit FNV-1a; a hash stored in content must never change meaning.
    EXPECT_EQ(Engine::Animator::StringToHash(""), static_cast<std::int32_t>(0x811c9dc5u));
    // The hash is signed while the reference values are unsigned, hence the cast. 0xe40c292c has
    // its top bit set, so it compares as -468965076.
    EXPECT_EQ(Engine::Animator::StringToHash("a"), static_cast<std::int32_t>(0xe40c292cu));
    EXPECT_EQ(Engine::Animator::StringToHash("foobar"), static_cast<std::int32_t>(0xbf9cf968u));
    EXPECT_NE(Engine::Animator::StringToHash("Rolling"), Engine::Animator::StringToHash("Rolling reverse"));
}

// One edit and the error it must cause. ExpectedPath can differ from Pointer: emptying a
// transition's conditions is reported at the transition, and a repeated curve property at the
// curve.
struct BadCase {
    // Also becomes the end of the generated test name, so it must be unique in the table and hold
    // no spaces or punctuation.
    const char* Name;
    const char* Fixture;
    const char* Pointer;  // where the fixture is edited
    const char* Value;    // JSON to put there; "-" removes the field
    const char* ExpectedPath;
    // Looked for anywhere inside the error's detail, so the rest of the wording may change without
    // breaking the case.
    const char* Fragment;
};

class BadController : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadController, NamesTheFileThePathAndTheFault) {
    const BadCase& c = GetParam();
    // Each case edits its own copy, so one fault can't leak into the next case.
    nlohmann::json json = ReadFixture(c.Fixture);
    const nlohmann::json::json_pointer at(c.Pointer);
    if (std::string(c.Value) == "-") {
        // Erasing needs the container and the key apart: for "/layers" that is the root object and
        // "layers".
        json[at.parent_pointer()].erase(at.back());
    } else {
        // Indexing by pointer creates a key that isn't there, which the "speeed" case relies on.
        // The value is parsed as JSON, so "1" becomes a number and a string needs its own inner
        // quotes.
        json[at] = nlohmann::json::parse(c.Value);
    }
    try {
        (void)Engine::ParseAnimationController(json, c.Fixture);
        // FAIL returns from the test and doesn't throw, so the handler below runs only for a
        // ContentError from the parser.
        FAIL() << "no error for " << c.Name;
    } catch (const Engine::ContentError& e) {
        EXPECT_EQ(e.File(), c.Fixture);
        EXPECT_EQ(e.JsonPath(), c.ExpectedPath);
        EXPECT_NE(e.Detail().find(c.Fragment), std::string::npos) << e.what();
    }
}

constexpr const char* Stick = "stickman.controller.json";
constexpr const char* Roll = "roll.controller.json";

INSTANTIATE_TEST_SUITE_P(
    Cases, BadController,
    ::testing::Values(
        BadCase{"UnknownTransitionTarget", Stick, "/layers/0/states/0/transitions/0/to", R"("Grab")",
                "/layers/0/states/0/transitions/0/to", "no state named 'Grab'"},
        BadCase{"UnknownParameter", Stick, "/layers/0/states/0/transitions/0/conditions/0/parameter",
                R"("Rol")", "/layers/0/states/0/transitions/0/conditions/0/parameter",
                "no parameter named 'Rol'"},
        BadCase{"ConditionValueNotBool", Stick, "/layers/0/states/0/transitions/0/conditions/0/value", "1",
                "/layers/0/states/0/transitions/0/conditions/0/value", "expected true or false"},
        BadCase{"NoExitTimeNoCondition", Stick, "/layers/0/states/0/transitions/0/conditions", "[]",
                "/layers/0/states/0/transitions/0", "needs at least one condition"},
        BadCase{"NegativeDuration", Stick, "/layers/0/states/1/transitions/0/duration", "-1",
                "/layers/0/states/1/transitions/0/duration", "cannot be negative"},
        BadCase{"UnknownClip", Stick, "/layers/0/states/3/clip", R"("Sad")", "/layers/0/states/3/clip",
                "no clip named 'Sad'"},
        BadCase{"UnknownDefaultState", Stick, "/layers/0/defaultState", R"("Sleep")",
                "/layers/0/defaultState", "no state named 'Sleep'"},
        BadCase{"DuplicateState", Stick, "/layers/0/states/3/name", R"("Idle")", "/layers/0/states/3/name",
                "a second state named 'Idle'"},
        BadCase{"DuplicateClip", Stick, "/clips/3/name", R"("Idle")", "/clips/3/name", "a second clip named"},
        BadCase{"ParameterNotBool", Stick, "/parameters/1/type", R"("float")", "/parameters/1/type",
                "only bool parameters"},
        BadCase{"NoLayers", Stick, "/layers", "[]", "/layers", "at least one layer"},
        BadCase{"MissingLayers", Stick, "/layers", "-", "/layers", "missing field"},
        BadCase{"UnknownField", Stick, "/layers/0/states/0/speeed", "2", "/layers/0/states/0/speeed",
                "unknown field 'speeed'"},
        BadCase{"LengthNotNumber", Roll, "/clips/0/length", R"("2.5")", "/clips/0/length",
                "expected a number"},
        BadCase{"LengthZero", Roll, "/clips/0/length", "0", "/clips/0/length", "above 0"},
        BadCase{"UnknownInterpolation", Roll, "/clips/0/curves/0/keys/0/interpolation", R"("cubic")",
                "/clips/0/curves/0/keys/0/interpolation", "unknown interpolation 'cubic'"},
        BadCase{"KeysNotSorted", Roll, "/clips/0/curves/0/keys/1/time", "0", "/clips/0/curves/0/keys/1/time",
                "increasing time order"},
        BadCase{"NoKeys", Roll, "/clips/0/curves/1/keys", "[]", "/clips/0/curves/1/keys", "at least one key"},
        BadCase{"WrongAxis", Roll, "/clips/0/curves/0/property", R"("localPosition.w")",
                "/clips/0/curves/0/property", "unknown property 'localPosition.w'"},
        BadCase{"PropertyWithoutDot", Roll, "/clips/0/curves/0/property", R"("visible")",
                "/clips/0/curves/0/property", "unknown property"},
        BadCase{"DuplicateCurve", Roll, "/clips/0/curves/1/property", R"("localPosition.z")",
                "/clips/0/curves/1", "a second curve"},
        BadCase{"StateNotObject", Roll, "/layers/0/states/1", "3", "/layers/0/states/1",
                "expected an object"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
