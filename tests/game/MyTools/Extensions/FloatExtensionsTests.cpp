// Short amounts with letter suffixes, and the weighted choice of an index.

#include "MyTools/Extensions/FloatExtensions.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using MyTools::Extensions::FloatExtensions;

TEST(FloatExtensions, ToStringLetterCutsToOneTenthAndAddsALetterPerThousand) {
    struct Case {
        float Value;
        const char* Text;
    };
    // Division by 1000 goes on only while the amount is greater than 1000, so 1000 stays as it is
    // and 1000000 becomes 1000K after one division. Digits are cut and not rounded: 1999 gives
    // 1.999 and then 1.9K. Letter case matters, as q and Q, or s and S, are different steps. The
    // largest float, about 3.402e38, ends at 340.2 with the last letter.
    const Case cases[] = {
        {0.0f, "0"},
        {0.5f, "0.5"},
        {3.0f, "3"},
        {7.0f, "7"},
        {12.5f, "12.5"},
        {999.99f, "999.9"},
        {1000.0f, "1000"},
        {1001.0f, "1K"},
        {1500.0f, "1.5K"},
        {1999.0f, "1.9K"},
        {12345.0f, "12.3K"},
        {999999.0f, "999.9K"},
        {1000000.0f, "1000K"},
        {1000001.0f, "1M"},
        {1234567.0f, "1.2M"},
        {2.5e9f, "2.5B"},
        {3e12f, "3T"},
        {7e15f, "7q"},
        {7e18f, "7Q"},
        {7e21f, "7s"},
        {7e24f, "7S"},
        {7e27f, "7O"},
        {7e30f, "7N"},
        {7e33f, "7D"},
        {7e36f, "7U"},
        {std::numeric_limits<float>::max(), "340.2U"},
        {std::numeric_limits<float>::denorm_min(), "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatExtensions::ToStringLetter(c.Value), c.Text) << c.Value;
    }
}

TEST(FloatExtensions, ToStringLetterReturnsForAmountsThatAreNotNumbersOrAreNegative) {
    struct Case {
        float Value;
        const char* Text;
    };
    // Infinity divided by 1000 is still infinity, so it has to be handled before any repeated
    // division or the call would not return. Negative amounts are scaled by their size and cut
    // toward zero, so -0.05 becomes a plain 0 without a sign.
    const Case cases[] = {
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {-1.5f, "-1.5"},
        {-1500.0f, "-1.5K"},
        {-0.05f, "0"},
        {-0.0f, "0"},
        {-std::numeric_limits<float>::max(), "-340.2U"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatExtensions::ToStringLetter(c.Value), c.Text) << c.Value;
    }
}

TEST(FloatExtensions, ChoosePicksByWeightAndFallsThroughToTheLastIndex) {
    struct Case {
        std::vector<float> Weights;
        float Draw;
        int Index;
    };
    // The draw is multiplied by the sum of the weights, and an index is chosen when what is left
    // is less than its weight. For weights 1 and 3, a draw of 0.24 gives 0.96, which is below 1,
    // so index 0 is chosen. With no weights the result is -1, which callers must not use as an
    // index.
    const Case cases[] = {
        {{1, 3}, 0.0f, 0},
        {{1, 3}, 0.24f, 0},
        {{1, 3}, 0.25f, 1},  // r = 1 is not less than the first weight
        {{1, 3}, 1.0f, 1},
        {{0, 2, 0}, 0.0f, 1},  // a zero weight is never chosen ...
        {{0, 2, 0}, 0.99f, 1},
        {{0, 2, 0}, 1.0f, 2},  // ... except as the last index when nothing is left over
        {{0, 0}, 0.5f, 1},
        {{5}, 0.7f, 0},
        {{}, 0.5f, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatExtensions::ChooseByDraw(c.Weights, c.Draw), c.Index)
            << c.Weights.size() << " weights, draw " << c.Draw;
    }
}

TEST(FloatExtensions, ChooseDrawsOnceFromTheRandomSource) {
    const std::vector<float> weights{1, 3, 0.5f};
    // Two generators with the same seed give the same sequence, so the second one predicts each
    // draw of the first. They stay in step only if Choose takes exactly one value per call.
    Engine::Random random(99);
    Engine::Random same(99);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(FloatExtensions::Choose(weights, random),
                  FloatExtensions::ChooseByDraw(weights, same.Value()));
    }
    EXPECT_EQ(FloatExtensions::Choose({}, random), -1);
    // Takes the draw that the empty choice used up in the other generator. Without it the two
    // would be one value apart in the last comparison.
    same.Value();
    EXPECT_EQ(random.Value(), same.Value()) << "no weights still take their draw";
}

}  // namespace
