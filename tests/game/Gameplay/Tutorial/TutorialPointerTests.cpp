// The pointer over a tutorial's roll: hidden through its delay, then bobbing between its place and
// the bob's height; switched off and on again, it starts over.

#include "Gameplay/Tutorial/TutorialPointer.h"
#include "tests/game/Gameplay/BaseToiletRoll/RollTestKit.h"
#include "tests/support/TestWorld.h"

#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Runs one pointer through its timeline, reading the object's local scale for hidden or shown and
// its height above Place for the bob. The object is built switched off and gets its place and
// timings before it is switched on, since switching on starts the delay. With these values it is
// hidden until 0.5 s, has popped to full size by 0.8 s, and then bobs.
class Pointer : public ::testing::Test {
protected:
    Testing::TestWorld W;
    Engine::SceneObject* Object = nullptr;
    static constexpr float Delay = 0.5f;
    static constexpr float Pop = 0.3f;
    static constexpr float Bob = 0.3f;
    static constexpr float Period = 0.9f;
    const Engine::Vec3 Place{1.0f, 2.0f, 3.0f};

    void SetUp() override {
        Object = &W->CreateObject("Arrow");
        Object->SetActive(false);
        Object->GetTransform().SetLocalPosition(Place);
        auto& pointer = Object->AddComponent<Gameplay::Tutorial::TutorialPointer>();
        RollTesting::FieldSetter::Apply(
            pointer,
            {{"_showDelay", Delay}, {"_popDuration", Pop}, {"_bobHeight", Bob}, {"_bobPeriod", Period}});
        Object->SetActive(true);
    }
    float Scale() const { return Object->GetTransform().LocalScale().x; }
    float Height() const { return Object->GetTransform().LocalPosition().y - Place.y; }
};

TEST_F(Pointer, StaysHiddenThroughItsDelayThenBobsAtFullSize) {
    // Stops at 0.45 s, just inside the delay; the next stretch ends at 0.8 s, when the pop is
    // over.
    W.StepSeconds(Delay - 0.05f);
    EXPECT_EQ(Scale(), 0.0f);
    W.StepSeconds(0.05f + Pop);
    float low = 1e9f, high = -1e9f;
    // Two whole periods, 1.8 s, pass through both ends of the bob wherever in its cycle the loop
    // begins.
    for (float t = 0.0f; t < Period * 2.0f; t += W.Dt()) {
        W.Step();
        low = std::min(low, Height());
        high = std::max(high, Height());
        EXPECT_GE(Scale(), 1.0f);
        EXPECT_LE(Scale(), 1.0f + 0.12f + 1e-4f);
    }
    EXPECT_NEAR(low, 0.0f, 0.01f) << "down to its place, by the roll";
    EXPECT_NEAR(high, Bob, 0.01f);
    EXPECT_FLOAT_EQ(Object->GetTransform().LocalPosition().x, Place.x);
}

TEST_F(Pointer, SwitchedOnAgainItWaitsOutItsDelayAnew) {
    W.StepSeconds(Delay + Pop + 0.1f);
    ASSERT_GT(Scale(), 0.0f);
    // No frame runs between off and on, so the restart has to come from the switching itself.
    Object->SetActive(false);
    Object->SetActive(true);
    W.Step();
    EXPECT_EQ(Scale(), 0.0f);
}

}  // namespace
