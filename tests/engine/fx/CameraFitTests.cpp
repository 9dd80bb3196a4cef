// The fitted camera keeps the whole table in view, with its margins, at every screen shape.

#include "engine/core/SceneObject.h"
#include "engine/fx/CameraBrain.h"
#include "engine/fx/CameraFit.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Screen.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Engine::FitArea;
using Engine::Vec2;
using Engine::Vec3;

// The table of the main scene with a little height for the rolls on it.
const Vec3 BoxMin(-4.5f, -0.5f, -6.5f);
// Together with BoxMin this gives a box 9 wide, 1.5 high and 13 deep, centred at (0, 0.25, 0).
const Vec3 BoxMax(4.5f, 1.0f, 6.5f);

// Min and Max start inverted, far beyond what a projected corner reaches, so the first corner
// replaces both and later ones only widen the range.
struct Extent {
    Vec2 Min{1e9f};
    Vec2 Max{-1e9f};
    float NearestDepth = 1e9f;
};

// Where the box's corners land on the screen, in fractions of it.
Extent Project(Vec3 position, Engine::Quat rotation, float fov, int width, int height) {
    Engine::CameraView view;
    view.Position = position;
    view.Rotation = rotation;
    view.FieldOfView = fov;
    view.Width = static_cast<float>(width);
    view.Height = static_cast<float>(height);
    Extent e;
    // The three low bits of i pick max or min for x, y and z, which covers the eight corners. For
    // i = 5 (binary 101) the corner is (4.5, -0.5, 6.5).
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 1) ? BoxMax.x : BoxMin.x, (i & 2) ? BoxMax.y : BoxMin.y,
                          (i & 4) ? BoxMax.z : BoxMin.z);
        const Vec3 s = Engine::CameraMath::WorldToScreenPoint(view, corner);
        // The projection answers in pixels. Dividing by the view's size gives the 0..1 fractions
        // in which a FitArea is written, so the two compare directly at every resolution.
        const Vec2 f(s.x / view.Width, s.y / view.Height);
        e.Min = glm::min(e.Min, f);
        e.Max = glm::max(e.Max, f);
        // The z of a screen point is its depth in front of the camera. The smallest one shows
        // whether some corner comes too near or falls behind.
        e.NearestDepth = std::min(e.NearestDepth, s.z);
    }
    return e;
}

struct Shape {
    const char* Name;
    int Width;
    int Height;
    float Pitch;
    FitArea Area;
};

// A margin of 4% of each side, leaving the middle 92% of the width and of the height.
const FitArea Whole{{0.04f, 0.04f}, {0.96f, 0.96f}};
// A notch of 88 pixels at the top and a home indicator of 34 at the bottom of a 1080-wide phone,
// with the margins on top, and more room kept at the top for the level label.
const FitArea Notched{{0.04f, 0.04f + 34.0f / 2340.0f}, {0.96f, 0.86f - 88.0f / 2340.0f}};

class CameraFitShapes : public testing::TestWithParam<Shape> {};

// The fitted position is projected back through Project, so the check does not repeat the fit's
// own arithmetic. Containment alone would also pass for a camera much too far away, hence the
// further checks that the box fills one direction and is centred.
TEST_P(CameraFitShapes, TheWholeBoxIsInsideTheAreaAndTouchesItsTighterSides) {
    const Shape& s = GetParam();
    const Engine::Quat rotation = Engine::EulerToQuat({s.Pitch, 0.0f, 0.0f});
    const float fov = 52.0f;
    // The cast keeps the aspect from being an integer division, which would make 1080 / 1920 zero
    // instead of 0.5625.
    const auto position = Engine::FitCameraPosition(rotation, fov, static_cast<float>(s.Width) / s.Height,
                                                    BoxMin, BoxMax, s.Area);
    // An assertion rather than an expectation, because the next line dereferences the optional.
    ASSERT_TRUE(position.has_value());
    const Extent e = Project(*position, rotation, fov, s.Width, s.Height);
    // About one pixel across a 1080-wide screen.
    constexpr float Eps = 1e-3f;
    EXPECT_GT(e.NearestDepth, 0.3f) << "the table is in front of the near plane";
    EXPECT_GE(e.Min.x, s.Area.Min.x - Eps);
    EXPECT_GE(e.Min.y, s.Area.Min.y - Eps);
    EXPECT_LE(e.Max.x, s.Area.Max.x + Eps);
    EXPECT_LE(e.Max.y, s.Area.Max.y + Eps);
    // As close as it can be: the box meets both sides of one direction, and sits in the middle of
    // the other one.
    const bool fillsWidth = e.Min.x < s.Area.Min.x + Eps && e.Max.x > s.Area.Max.x - Eps;
    const bool fillsHeight = e.Min.y < s.Area.Min.y + Eps && e.Max.y > s.Area.Max.y - Eps;
    EXPECT_TRUE(fillsWidth || fillsHeight)
        << "x " << e.Min.x << ".." << e.Max.x << ", y " << e.Min.y << ".." << e.Max.y;
    // The gaps on opposite sides must match. Where the box fills a direction both gaps are within
    // Eps of zero, so they differ by at most 2e-3; the check matters most in the direction with
    // room to spare.
    EXPECT_NEAR(e.Min.x - s.Area.Min.x, s.Area.Max.x - e.Max.x, 2e-3f) << "centred across";
    EXPECT_NEAR(e.Min.y - s.Area.Min.y, s.Area.Max.y - e.Max.y, 2e-3f) << "centred up and down";
}

// The names become part of the test names, where GoogleTest takes only letters, digits and
// underscores, hence 19_5 for 19.5. They must also differ from one another.
INSTANTIATE_TEST_SUITE_P(Screens, CameraFitShapes,
                         testing::Values(Shape{"Portrait4x3", 1536, 2048, 56.0f, Whole},
                                         Shape{"Portrait9x16", 1080, 1920, 56.0f, Whole},
                                         Shape{"Portrait9x19_5", 1080, 2340, 56.0f, Whole},
                                         Shape{"Portrait9x21", 1080, 2520, 56.0f, Whole},
                                         Shape{"Portrait9x19_5Notched", 1080, 2340, 56.0f, Notched},
                                         Shape{"Portrait9x21Notched", 1080, 2520, 56.0f, Notched},
                                         Shape{"Landscape16x9", 1920, 1080, 56.0f, Whole},
                                         Shape{"Landscape21x9", 2520, 1080, 56.0f, Whole},
                                         Shape{"LowPitch9x19_5", 1080, 2340, 30.0f, Whole},
                                         Shape{"SteepPitch9x16", 1080, 1920, 80.0f, Whole},
                                         Shape{"TopDown16x9", 1920, 1080, 90.0f, Whole}),
                         [](const testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param.Name);
                         });

// No position can be fitted when the field of view is 0 or 180 degrees, or when the area is
// reversed, here with its left edge at 0.6 and its right at 0.4. The empty optional tells the
// caller to leave the camera alone.
TEST(CameraFit, ADegenerateViewOrAreaMovesNothing) {
    const Engine::Quat r = Engine::EulerToQuat({56.0f, 0.0f, 0.0f});
    EXPECT_FALSE(Engine::FitCameraPosition(r, 0.0f, 0.5f, BoxMin, BoxMax, Whole));
    EXPECT_FALSE(Engine::FitCameraPosition(r, 180.0f, 0.5f, BoxMin, BoxMax, Whole));
    EXPECT_FALSE(
        Engine::FitCameraPosition(r, 52.0f, 0.5f, BoxMin, BoxMax, FitArea{{0.6f, 0.1f}, {0.4f, 0.9f}}));
}

// View carries the virtual camera and the fit, while Eye is the object the brain drives. Tw must
// stay the first member: the initialisers of Eye and View create their objects in it.
struct Rig {
    Testing::TestWorld Tw;
    Engine::SceneObject& Eye = Tw->CreateObject("Main Camera");
    Engine::SceneObject& View = Tw->CreateObject("Game View");
    Engine::CameraFit* Fit = nullptr;

    Rig() {
        Engine::CameraBrain::Of(Tw.World()).SetTarget(&Eye);
        View.GetTransform().SetRotation(Engine::EulerToQuat({56.0f, 0.0f, 0.0f}));
        View.AddComponent<Engine::VirtualCamera>().SetFieldOfView(52.0f);
        Fit = &View.AddComponent<Engine::CameraFit>();
        Fit->SetBoxCenter((BoxMin + BoxMax) * 0.5f);
        Fit->SetBoxSize(BoxMax - BoxMin);
        Fit->SetMarginMin({0.04f, 0.04f});
        Fit->SetMarginMax({0.04f, 0.04f});
    }
    // Reads Eye rather than View, so the checks cover the whole way from the fit to the driven
    // camera. Step the world first after a change. The 52 degrees must match the field of view set
    // in the constructor.
    Extent Seen() {
        const Engine::Screen& screen = Engine::Screen::Of(Tw.World());
        return Project(Eye.GetTransform().Position(), Eye.GetTransform().Rotation(), 52.0f, screen.Width(),
                       screen.Height());
    }
};

// The mean is geometric: sqrt(1000 * 4000) = 2000, so a margin of 0.04 is 80 pixels on every side.
// That is 0.08 of the width but 0.02 of the height.
TEST(CameraFit, MarginsCountInTheMeanSideOfTheScreen) {
    Rig r;
    Engine::Screen::Of(r.Tw.World()).SetSize(1000, 4000);  // mean side 2000
    const FitArea area = r.Fit->Area();
    EXPECT_NEAR(area.Min.x, 0.04f * 2.0f, 1e-6f);
    EXPECT_NEAR(area.Max.x, 1.0f - 0.04f * 2.0f, 1e-6f);
    EXPECT_NEAR(area.Min.y, 0.04f * 0.5f, 1e-6f);
    EXPECT_NEAR(area.Max.y, 1.0f - 0.04f * 0.5f, 1e-6f);
}

TEST(CameraFit, TheViewFollowsAResizedWindowAndTheSafeArea) {
    Rig r;
    r.Tw.Step();
    EXPECT_NEAR(r.Seen().Min.x, r.Fit->Area().Min.x, 1e-3f) << "a 540 x 960 portrait screen is filled across";

    Engine::Screen::Of(r.Tw.World()).SetSize(1600, 900);
    r.Tw.Step();
    const Extent wide = r.Seen();
    EXPECT_NEAR(wide.Min.y, r.Fit->Area().Min.y, 1e-3f) << "a landscape window is filled up and down";
    EXPECT_NEAR(wide.Max.y, r.Fit->Area().Max.y, 1e-3f);
    // The margin alone is 48 of 1600 pixels, or 0.03, so a gap above 0.1 shows that the width is
    // not what limits the fit.
    EXPECT_GT(wide.Min.x, 0.1f);

    Engine::Screen& screen = Engine::Screen::Of(r.Tw.World());
    screen.SetSize(1080, 2340);
    // The safe area starts 34 pixels above the bottom and ends 300 below the top, at 2040.
    screen.SetSafeArea({0.0f, 34.0f, 1080.0f, 2340.0f - 34.0f - 300.0f});
    r.Tw.Step();
    // The margin is still measured from the full screen, not the safe area: about 63.6 pixels, or
    // 0.027 of the height. The area's top is then about 0.872 - 0.027 = 0.845.
    const float margin = 0.04f * std::sqrt(1080.0f * 2340.0f) / 2340.0f;
    EXPECT_NEAR(r.Fit->Area().Max.y, (2340.0f - 300.0f) / 2340.0f - margin, 1e-5f);
    EXPECT_LE(r.Seen().Max.y, r.Fit->Area().Max.y + 1e-3f) << "kept below the notch";
}

TEST(CameraFit, KeepsTheAuthoredRotationWhateverThePitch) {
    Rig r;
    const Engine::Quat low = Engine::EulerToQuat({25.0f, 10.0f, 0.0f});
    r.View.GetTransform().SetRotation(low);
    r.Tw.Step();
    const Engine::Quat seen = r.Eye.GetTransform().Rotation();
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(seen, low)), 1.0f, 1e-5f);
    const Extent e = r.Seen();
    const FitArea area = r.Fit->Area();
    EXPECT_GE(e.Min.x, area.Min.x - 1e-3f);
    EXPECT_LE(e.Max.x, area.Max.x + 1e-3f);
    EXPECT_GE(e.Min.y, area.Min.y - 1e-3f);
    EXPECT_LE(e.Max.y, area.Max.y + 1e-3f);
}

}  // namespace
