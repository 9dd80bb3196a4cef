// The field description protocol: a visitor sees every field of a type through Field().

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <array>

namespace {

enum class Kind : std::int32_t { Win = 0, Lose = 1, Gameplay = 2 };
// Each entry stands at the index equal to its value. Journal looks a name up by value, so a gap or
// another order here would give wrong names or read past the end.
constexpr std::array<Engine::EnumName, 3> KindNames{{{"Win", 0}, {"Lose", 1}, {"Gameplay", 2}}};
// The argument only selects the overload for Kind; its value is not used. The span stays valid
// because it views a constant at namespace scope.
std::span<const Engine::EnumName> EnumNamesOf(Kind) {
    return KindNames;
}

// Needs no base class: a plain struct with VisitFields can be a field itself, and its own fields
// are then reported between BeginStruct and EndStruct.
struct Settings {
    float Speed = 1.5f;
    void VisitFields(Engine::FieldVisitor& v) { v.Field("Speed", Speed); }
};

class Sample final : public Engine::Component {
public:
    bool Flag = true;
    std::int32_t Count = 3;
    std::string Label = "hi";
    Engine::Vec3 Offset{1, 2, 3};
    Kind Type = Kind::Gameplay;
    Engine::Ref<Engine::SceneObject> Target;
    std::vector<float> Weights{0.5f, 2.0f};
    Settings Tuning;
    // The order of these calls is the order in which a visitor sees the fields, and the test
    // compares against it.
    void VisitFields(Engine::FieldVisitor& v) override {
        v.Field("Flag", Flag);
        v.Field("Count", Count);
        v.Field("Label", Label);
        v.Field("Offset", Offset);
        v.Field("Type", Type);
        v.Field("Target", Target);
        v.Field("Weights", Weights);
        v.Field("Tuning", Tuning);
    }
};

// Writes down what it sees, and doubles every float it is shown.
class Journal final : public Engine::FieldVisitor {
public:
    std::vector<std::string> Seen;
    void Value(std::string_view n, bool&) override { Seen.push_back("bool " + std::string(n)); }
    void Value(std::string_view n, std::int32_t&) override { Seen.push_back("int " + std::string(n)); }
    // Doubling shows that the visitor holds the field itself and not a copy: Speed goes from 1.5
    // to 3.0 and Weights[1] from 2.0 to 4.0.
    void Value(std::string_view n, float& f) override {
        f *= 2;
        Seen.push_back("float " + std::string(n));
    }
    void Value(std::string_view n, std::string&) override { Seen.push_back("string " + std::string(n)); }
    void Value(std::string_view n, Engine::Vec2&) override { Seen.push_back("vec2 " + std::string(n)); }
    void Value(std::string_view n, Engine::Vec3&) override { Seen.push_back("vec3 " + std::string(n)); }
    void Value(std::string_view n, Engine::Vec4&) override { Seen.push_back("vec4 " + std::string(n)); }
    void Value(std::string_view n, Engine::Quat&) override { Seen.push_back("quat " + std::string(n)); }
    void Value(std::string_view n, Engine::Color&) override { Seen.push_back("color " + std::string(n)); }
    void Value(std::string_view n, Engine::Rect&) override { Seen.push_back("rect " + std::string(n)); }
    void Value(std::string_view n, Engine::Curve&) override { Seen.push_back("curve " + std::string(n)); }
    void Enum(std::string_view n, std::int32_t& v, std::span<const Engine::EnumName> names) override {
        Seen.push_back("enum " + std::string(n) + "=" + std::string(names[static_cast<std::size_t>(v)].Name));
        // Writes Win back through the integer view, so the test can see the enum field change from
        // Gameplay.
        v = 0;
    }
    void Reference(std::string_view n, Engine::RefSlot& slot) override {
        Seen.push_back(std::string("ref ") + std::string(n) +
                       (slot.TargetsObject() ? " object" : " component"));
        Engine::SceneObject dummy("x");
        EXPECT_TRUE(slot.Assign(&dummy));
        EXPECT_EQ(slot.Current(), &dummy);
        // The dummy dies at the end of this method, so the slot is cleared first; otherwise the
        // visited field would be left pointing at a destroyed object.
        EXPECT_TRUE(slot.Assign(nullptr));
    }
    void Asset(std::string_view n, Engine::AssetSlot&) override { Seen.push_back("asset " + std::string(n)); }
    void Array(std::string_view n, Engine::ArraySlot& slot) override {
        Seen.push_back("array " + std::string(n) + " of " + std::to_string(slot.Size()));
        for (std::size_t i = 0; i < slot.Size(); ++i) {
            // Elements come back to this same visitor with their index as the name, which is why
            // the floats in Weights are logged as "float 0" and "float 1".
            slot.VisitElement(i, std::to_string(i), *this);
        }
    }
    void BeginStruct(std::string_view n) override { Seen.push_back("{ " + std::string(n)); }
    void EndStruct() override { Seen.push_back("}"); }
};

TEST(Fields, EveryKindReachesItsVisitorEntryAndWritesBack) {
    Sample s;
    Journal j;
    s.VisitFields(j);
    // One flat list covers the nesting too: array elements follow their array's entry, and the
    // struct's fields stand between its braces.
    EXPECT_EQ(j.Seen,
              (std::vector<std::string>{"bool Flag", "int Count", "string Label", "vec3 Offset",
                                        "enum Type=Gameplay", "ref Target object", "array Weights of 2",
                                        "float 0", "float 1", "{ Tuning", "float Speed", "}"}));
    EXPECT_EQ(s.Type, Kind::Win);
    EXPECT_FLOAT_EQ(s.Weights[1], 4.0f);
    EXPECT_FLOAT_EQ(s.Tuning.Speed, 3.0f);
}

TEST(Curve, InterpolatesEachSegmentByItsKind) {
    using Engine::CurveInterpolation;
    // A segment takes its kind from the key it starts at. From time 0 it is linear, so 0.5 gives
    // 5; from time 1 it is constant, so 1.5 still gives 10 although the next key is 20.
    const Engine::Curve c({{0, 0, 0, 0, CurveInterpolation::Linear},
                           {1, 10, 0, 0, CurveInterpolation::Constant},
                           {2, 20, 0, 0, CurveInterpolation::Tangent},
                           {3, 0, 0, 0, CurveInterpolation::Tangent}});
    // Times outside the keys hold the end values: -1 reads the first key and 5 the last. Both are
    // 0 here.
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 5);
    EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 10);
    EXPECT_FLOAT_EQ(c.Evaluate(2.5f), 10) << "flat tangents: halfway is the midpoint";
    // A quarter of the way down from 20 to 0 is only bounded, not pinned to a number: it must have
    // left 20 and not yet reached the midpoint's 10.
    EXPECT_LT(c.Evaluate(2.25f), 20);
    EXPECT_GT(c.Evaluate(2.25f), 10);
    EXPECT_FLOAT_EQ(c.Evaluate(5), 0);
    EXPECT_FLOAT_EQ(Engine::Curve::Linear01().Evaluate(0.3f), 0.3f);
    // A curve without keys evaluates to 0 instead of reading a key that isn't there.
    EXPECT_FLOAT_EQ(Engine::Curve().Evaluate(0.3f), 0.0f);
}

TEST(Curve, NaNAndInfinityStayOnTheKeys) {
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float Inf = std::numeric_limits<float>::infinity();
    // The key values 1, 2 and 3 all differ, so the result tells which key was used.
    const Engine::Curve c({{0, 1, 0, 0}, {1, 2, 0, 0}, {2, 3, 0, 0}});
    EXPECT_FLOAT_EQ(c.Evaluate(NaN), 1) << "NaN reads as the start, not past the last key";
    EXPECT_FLOAT_EQ(c.Evaluate(Inf), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(-Inf), 1);
    // Keys made in code with a NaN time break the order the search relies on; it stays inside them.
    const Engine::Curve broken({{0, 1, 0, 0}, {NaN, 2, 0, 0}, {2, 3, 0, 0}});
    for (float t : {-1.0f, 0.5f, 1.5f, 3.0f, NaN}) {
        const float v = broken.Evaluate(t);
        // NaN is accepted because a segment touching the NaN key may compute one. Any other result
        // must lie between the lowest and the highest key value, 1 and 3.
        EXPECT_TRUE(std::isnan(v) || (v >= 1.0f && v <= 3.0f)) << t;  // and no read out of range (ASan)
    }
}

}  // namespace
