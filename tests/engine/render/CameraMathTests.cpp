// Camera maths without GL: rays through screen points, world to screen and back, frustum planes.

#include "engine/render/CameraMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Engine;

// Absolute tolerance for values of roughly unit size; checks on pixels or large depths pass their
// own, wider one.
constexpr float Eps = 1e-4f;

// Compares axis by axis, so a failure names the component that is off.
void ExpectNear(Vec3 a, Vec3 b, float eps = Eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// One camera set-up for the parameterised tests. Euler and Fov are in degrees, Width and Height in
// pixels, and Name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores.
struct ViewCase {
    const char* Name;
    Vec3 Position;
    Vec3 Euler;
    float Fov;
    float Width;
    float Height;
};

// The set mixes no rotation, pitch alone, all three angles together, and both portrait and
// landscape, so that a swapped axis or an inverted aspect ratio shows up in at least one view.
const ViewCase Views[] = {
    {"AtOrigin", {0, 0, 0}, {0, 0, 0}, 60.0f, 540.0f, 960.0f},
    {"LookingDownAtTable", {0, 8, -6}, {55, 0, 0}, 50.0f, 540.0f, 960.0f},
    {"TurnedAndRolled", {3, -2, 1}, {-20, 130, 15}, 75.0f, 1080.0f, 1920.0f},
    {"Landscape", {1, 1, 1}, {10, 300, 0}, 40.0f, 1280.0f, 720.0f},
};

class CameraViews : public ::testing::TestWithParam<ViewCase> {
protected:
    // Near and Far keep the defaults of CameraView. The frustum probes rely on that: the one at
    // depth 900 counts as inside only while Far lies beyond it.
    CameraView View() const {
        const ViewCase& c = GetParam();
        CameraView v;
        v.Position = c.Position;
        v.Rotation = EulerToQuat(c.Euler);
        v.FieldOfView = c.Fov;
        v.Width = c.Width;
        v.Height = c.Height;
        return v;
    }
};

TEST_P(CameraViews, CentreRayIsTheCameraForward) {
    const CameraView v = View();
    const Ray ray = CameraMath::ScreenPointToRay(v, {v.Width * 0.5f, v.Height * 0.5f, 0.0f});
    ExpectNear(ray.Direction, v.Forward());
    // Its origin lies on the near plane.
    ExpectNear(ray.Origin, v.Position + v.Forward() * v.Near);
}

TEST_P(CameraViews, WorldToScreenAndBackRoundTrips) {
    const CameraView v = View();
    // The z of a screen point is its depth along the camera's forward, not its straight distance.
    // The points cover two opposite corners of the screen and depths from 1 to 250.
    for (Vec3 screen : {Vec3(0, 0, 1), Vec3(v.Width, v.Height, 10),
                        Vec3(v.Width * 0.25f, v.Height * 0.8f, 3.5f), Vec3(12, v.Height - 40, 250)}) {
        const Vec3 world = CameraMath::ScreenToWorldPoint(v, screen);
        // The tolerance grows with depth because float error in the world position does: 0.002 at
        // depth 1, but 0.5 at depth 250.
        ExpectNear(CameraMath::WorldToScreenPoint(v, world), screen, 2e-3f * std::max(1.0f, screen.z));
        // A ray through the same point passes through that world point.
        const Ray ray = CameraMath::ScreenPointToRay(v, screen);
        // Measured from the camera's position and not from the ray's origin on the near plane; in
        // a perspective view both give the same direction, as the lines through all pixels meet at
        // the camera.
        const Vec3 toPoint = glm::normalize(world - v.Position);
        // A dot product of 0.99999 between unit vectors allows an angle of about a quarter of a
        // degree.
        EXPECT_GT(glm::dot(toPoint, ray.Direction), 0.99999f);
    }
}

TEST_P(CameraViews, PointsOnScreenAreInsideTheFrustumAndPointsOffItAreNot) {
    const CameraView v = View();
    const FrustumPlanes planes = CameraMath::CalculateFrustumPlanes(v);
    struct Probe {
        Vec3 Screen;
        bool Inside;
    };
    // Each outside probe breaks a single plane and is well within the other five, so a failure
    // points at the plane that is wrong.
    const Probe probes[] = {
        {{v.Width * 0.5f, v.Height * 0.5f, 10.0f}, true},
        {{1.0f, 1.0f, 5.0f}, true},
        {{v.Width - 1.0f, v.Height - 1.0f, 900.0f}, true},
        {{-5.0f, v.Height * 0.5f, 10.0f}, false},                   // left of the screen
        {{v.Width + 5.0f, v.Height * 0.5f, 10.0f}, false},          // right
        {{v.Width * 0.5f, -5.0f, 10.0f}, false},                    // below
        {{v.Width * 0.5f, v.Height + 5.0f, 10.0f}, false},          // above
        {{v.Width * 0.5f, v.Height * 0.5f, v.Near * 0.5f}, false},  // before the near plane
        {{v.Width * 0.5f, v.Height * 0.5f, v.Far * 1.01f}, false},  // past the far plane
    };
    for (const Probe& p : probes) {
        // The probes before the near plane and past the far plane depend on ScreenToWorldPoint not
        // clamping the depth; a clamped point would land on the plane and prove nothing.
        const Vec3 world = CameraMath::ScreenToWorldPoint(v, p.Screen);
        EXPECT_EQ(CameraMath::IsInside(planes, world), p.Inside)
            << "screen " << p.Screen.x << ", " << p.Screen.y << ", " << p.Screen.z;
    }
    // Behind the camera is outside too.
    EXPECT_FALSE(CameraMath::IsInside(planes, v.Position - v.Forward() * 5.0f));
}

// The prefix is left empty and the lambda supplies the view's name, so a failing case reads as its
// name instead of an index.
INSTANTIATE_TEST_SUITE_P(, CameraViews, ::testing::ValuesIn(Views),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(CameraMath, FrustumPlanesOfAKnownCameraComeLeftRightBottomTopNearFarFacingInside) {
    // At the origin looking along +Z, 90 degrees vertical on a square screen: every side plane
    // leans at 45 degrees.
    CameraView v;
    v.FieldOfView = 90.0f;
    v.Width = 100.0f;
    v.Height = 100.0f;
    v.Near = 1.0f;
    v.Far = 50.0f;
    const FrustumPlanes planes = CameraMath::CalculateFrustumPlanes(v);
    // The length of each component of a unit normal leaning at 45 degrees, about 0.707.
    const float s = std::sqrt(0.5f);
    ExpectNear(planes[0].Normal, {s, 0, s});   // left
    ExpectNear(planes[1].Normal, {-s, 0, s});  // right
    ExpectNear(planes[2].Normal, {0, s, s});   // bottom
    ExpectNear(planes[3].Normal, {0, -s, s});  // top
    ExpectNear(planes[4].Normal, {0, 0, 1});   // near
    ExpectNear(planes[5].Normal, {0, 0, -1});  // far
    // The four side planes pass through the camera, which is at the origin here, so their distance
    // is 0.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(planes[i].Distance, 0.0f, Eps);
    }
    // Distance is the constant added to the dot product of normal and point. On the near plane at
    // z = 1 that gives 1 - 1 = 0, and on the far plane at z = 50 with its normal reversed, -50 +
    // 50 = 0.
    EXPECT_NEAR(planes[4].Distance, -1.0f, Eps);
    EXPECT_NEAR(planes[5].Distance, 50.0f, Eps);
    EXPECT_NEAR(planes[0].SignedDistance({-2, 0, 2}), 0.0f, Eps);  // on the left edge
}

TEST(CameraMath, ScreenPointsArePixelsFromTheLowerLeft) {
    CameraView v;  // 540 x 960 at the origin looking along +Z
    const Vec3 rightUp = CameraMath::WorldToScreenPoint(v, {1, 1, 5});
    // The centre of the default screen is 270, 480, so a point to the right of and above the axis
    // must exceed both; a flipped y axis would fail the second check.
    EXPECT_GT(rightUp.x, 270.0f);
    EXPECT_GT(rightUp.y, 480.0f);
    EXPECT_NEAR(rightUp.z, 5.0f, Eps);
    const Ray lowerLeft = CameraMath::ScreenPointToRay(v, {0, 0, 0});
    EXPECT_LT(lowerLeft.Direction.x, 0.0f);
    EXPECT_LT(lowerLeft.Direction.y, 0.0f);
    EXPECT_GT(lowerLeft.Direction.z, 0.0f);
    // Behind the camera: z says so.
    EXPECT_LT(CameraMath::WorldToScreenPoint(v, {0, 0, -3}).z, 0.0f);
}

TEST(CameraMath, ViewProjectionAgreesWithWorldToScreen) {
    CameraView v;
    v.Position = {2, 5, -7};
    v.Rotation = EulerToQuat({30, 20, 0});
    const Vec3 world(1.5f, 2.0f, 3.0f);
    // Matrices apply from right to left: the view matrix takes the world point into camera space,
    // then the projection takes it into clip space.
    const Vec4 clip = CameraMath::ProjectionMatrix(v) * CameraMath::ViewMatrix(v) * Vec4(world, 1.0f);
    const Vec3 ndc = Vec3(clip) / clip.w;
    const Vec3 screen = CameraMath::WorldToScreenPoint(v, world);
    // After the division by w, x and y run from -1 to 1 over the screen. Adding 1 and halving maps
    // that to 0 to 1, so 0 becomes half the width. The tolerance is a hundredth of a pixel.
    EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * v.Width, screen.x, 1e-2f);
    EXPECT_NEAR((ndc.y + 1.0f) * 0.5f * v.Height, screen.y, 1e-2f);
    EXPECT_NEAR(clip.w, screen.z, 1e-3f);  // GL's w is the distance along forward
}

TEST(Plane, RaycastHitsOnlyAheadAndNotWhenParallel) {
    // The plane through the origin facing up, given as normal and distance.
    const Plane floor{{0, 1, 0}, 0.0f};
    float d = 0.0f;
    EXPECT_TRUE(floor.Raycast(Ray{{0, 3, 0}, {0, -1, 0}}, d));
    // The ray starts 3 above the floor and its direction has unit length, so the distance along it
    // is 3. The output is looked at only after a hit.
    EXPECT_NEAR(d, 3.0f, Eps);
    EXPECT_FALSE(floor.Raycast(Ray{{0, 3, 0}, {0, 1, 0}}, d));   // behind the origin
    EXPECT_FALSE(floor.Raycast(Ray{{0, 3, 0}, {1, 0, 0}}, d));   // parallel
    EXPECT_FALSE(floor.Raycast(Ray{{0, 0, 0}, {0, -1, 0}}, d));  // at distance 0: not ahead
}

}  // namespace
