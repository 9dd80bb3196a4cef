// Ease curves: known values of the standard formulas, exact ends, and authored curves.

#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace {

using Engine::Tween::Ease;
using Engine::Tween::EaseValue;

// Checks EaseValue, which maps a time to eased progress, against numbers worked out from the usual
// formulas. Table rows feed one parameterised test that allows a small tolerance, while a loop
// over the enum demands exact 0 and 1 at the ends. A last test pins the default ease, which other
// tween tests rely on when they set none.
struct EaseCase {
    Ease E;
    float T;
    float Expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchTheStandardFormulas) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(EaseValue(c.E, c.T), c.Expected, 1e-4f) << "ease " << static_cast<int>(c.E) << " at " << c.T;
}

// Two rows traced: OutBounce at 0.2 lies in its first arc, 7.5625 * 0.2 * 0.2 = 0.3025; InBounce
// at 0.5 mirrors OutBounce, 1 - 0.765625 = 0.234375.
INSTANTIATE_TEST_SUITE_P(
    Standard, EaseValues,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
                      EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::OutQuad, 0.25f, 0.4375f},
                      EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
                      EaseCase{Ease::InCubic, 0.5f, 0.125f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
                      EaseCase{Ease::InOutCubic, 0.25f, 0.0625f}, EaseCase{Ease::InQuart, 0.5f, 0.0625f},
                      EaseCase{Ease::OutQuart, 0.5f, 0.9375f}, EaseCase{Ease::InQuint, 0.5f, 0.03125f},
                      EaseCase{Ease::OutQuint, 0.5f, 0.96875f}, EaseCase{Ease::InOutQuint, 0.25f, 0.015625f},
                      EaseCase{Ease::InSine, 0.5f, 0.2928932f}, EaseCase{Ease::OutSine, 0.5f, 0.7071068f},
                      EaseCase{Ease::InOutSine, 0.25f, 0.1464466f}, EaseCase{Ease::InExpo, 0.5f, 0.03125f},
                      EaseCase{Ease::OutExpo, 0.5f, 0.96875f}, EaseCase{Ease::InOutExpo, 0.25f, 0.015625f},
                      EaseCase{Ease::InCirc, 0.5f, 0.1339746f}, EaseCase{Ease::OutCirc, 0.5f, 0.8660254f},
                      EaseCase{Ease::InBack, 0.5f, -0.0876975f}, EaseCase{Ease::OutBack, 0.5f, 1.0876975f},
                      EaseCase{Ease::InElastic, 0.5f, -0.015625f},
                      EaseCase{Ease::OutElastic, 0.5f, 1.015625f}, EaseCase{Ease::InBounce, 0.5f, 0.234375f},
                      EaseCase{Ease::OutBounce, 0.5f, 0.765625f}, EaseCase{Ease::OutBounce, 0.2f, 0.3025f}));

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndInOutMeetsHalfway) {
    // The loop needs InOutBounce to stay the last enumerator; an ease added after it would go
    // unchecked.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto e = static_cast<Ease>(i);
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << i;
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << i;
        // Times outside 0 to 1 are held at the ends, even for eases that overshoot in between.
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f) << i;
        EXPECT_EQ(EaseValue(e, 2.0f), 1.0f) << i;
        // Relies on enum order: one entry at 0, then threes that each close with the InOut ease.
        if (i % 3 == 0 && i > 0) {  // the InOut flavour of each family
            EXPECT_NEAR(EaseValue(e, 0.5f), 0.5f, 1e-5f) << i;
        }
    }
}

TEST(Ease, DefaultIsOutQuad) {
    EXPECT_EQ(Engine::Tween::DefaultEase, Ease::OutQuad);
}

}  // namespace
