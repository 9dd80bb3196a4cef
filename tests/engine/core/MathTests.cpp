// The Euler convention: degrees, Z then X then Y, angles read back in 0..360.

#include "engine/core/Math.h"

#include <gtest/gtest.h>

namespace {

using Engine::Vec3;

// Checks the Euler conversions in both directions. Each case turns +Z by the quaternion and
// compares it with a known direction, then converts the angles read back into a quaternion again.
// A separate test compares the angles themselves, for one triple that should come back unchanged.
struct EulerCase {
    Vec3 Euler;
    Vec3 Forward;  // where +Z ends up
};

class EulerConvention : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerConvention, RotatesForwardAndReadsBack) {
    const EulerCase& c = GetParam();
    const Engine::Quat q = Engine::EulerToQuat(c.Euler);
    const Vec3 f = q * Vec3(0, 0, 1);
    EXPECT_NEAR(f.x, c.Forward.x, 1e-5f);
    EXPECT_NEAR(f.y, c.Forward.y, 1e-5f);
    EXPECT_NEAR(f.z, c.Forward.z, 1e-5f);
    const Engine::Quat back = Engine::EulerToQuat(Engine::QuatToEuler(q));
    // A quaternion and its negative are the same rotation, so a dot product of -1 passes as well
    // as 1.
    EXPECT_NEAR(std::abs(glm::dot(back, q)), 1.0f, 1e-5f) << "the angles read back name the same rotation";
    const Vec3 e = Engine::QuatToEuler(q);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(e[i], 0.0f);
        EXPECT_LT(e[i], 360.0f);
    }
}

// For {30, 45, 60}, Z leaves +Z alone, X tilts it to (0, -0.5, 0.866), and Y splits 0.866 into
// 0.612 on x and z.
INSTANTIATE_TEST_SUITE_P(Cases, EulerConvention,
                         ::testing::Values(EulerCase{{0, 90, 0}, {1, 0, 0}},
                                           EulerCase{{90, 0, 0}, {0, -1, 0}},
                                           EulerCase{{0, 0, 90}, {0, 0, 1}},
                                           EulerCase{{0, -90, 0}, {-1, 0, 0}},
                                           EulerCase{{30, 45, 60}, {0.6123724f, -0.5f, 0.6123724f}},
                                           EulerCase{{90, 0, 1080}, {0, -1, 0}}));

TEST(Math, QuatToEulerKeepsTheAnglesItWasGiven) {
    const Vec3 e = Engine::QuatToEuler(Engine::EulerToQuat({20, 200, 300}));
    EXPECT_NEAR(e.x, 20, 1e-3f);
    EXPECT_NEAR(e.y, 200, 1e-3f);
    EXPECT_NEAR(e.z, 300, 1e-3f);
    EXPECT_FLOAT_EQ(Engine::WrapAngle360(-90), 270);
    EXPECT_FLOAT_EQ(Engine::WrapAngle360(720), 0);
}

}  // namespace
