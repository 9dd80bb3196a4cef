// An image turned about the screen's z axis is drawn turned: the draw list keeps its upright box
// and the angle, and the backend turns the corners (a flat bar turned a quarter turn stands up).

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRenderer.h"
#include "tests/support/TestWorld.h"
#include "tests/support/offscreen/OffscreenTest.h"
#include "tests/support/ui/UiTestScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Engine;

// Both sides are a quarter of the 1080 x 1920 reference, so the scale is the same on either axis.
constexpr int Width = 270;  // canvas scale 0.25
constexpr int Height = 480;

TEST(TurnedImage, TheDrawListKeepsTheUprightBoxAndTheAngle) {
    struct Case {
        float Degrees;
        float Radians;
    };
    // Angles are expected in the signed range: 200 degrees comes back as 200 - 360 = -160, which
    // is -2.7925268 radians.
    const Case cases[] = {{0, 0}, {90, 1.5707964f}, {30, 0.5235988f}, {200, -2.7925268f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Degrees);
        // A fresh world for each case keeps earlier bars out of the draw list, so exactly one quad
        // is expected.
        Testing::TestWorld tw;
        Canvas& canvas = UiTest::MakeCanvas(tw.World(), 1080, 1920);  // scale 1
        UiRect& bar = UiTest::MakeElement(canvas.GetObject(), "Bar", {200, 40}, {100, 50});
        bar.GetObject().AddComponent<UiImage>();
        bar.GetTransform().SetLocalEulerAngles({0, 0, c.Degrees});
        const auto quads = BuildUiDrawList(tw.World());
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_NEAR(quads[0].Rotation, c.Radians, 1e-4f);
        // The size must not depend on the angle: bounds taken around the turned bar would be 40 x
        // 200 at 90 degrees.
        EXPECT_NEAR(quads[0].Box.Width, 200.0f, 1e-3f);
        EXPECT_NEAR(quads[0].Box.Height, 40.0f, 1e-3f);
        EXPECT_NEAR(quads[0].Box.Center().x, 540.0f + 100.0f, 1e-3f);
        EXPECT_NEAR(quads[0].Box.Center().y, 960.0f + 50.0f, 1e-3f);
    }
}

class TurnedImageRender : public Testing::OffscreenTest {
protected:
    TurnedImageRender() : OffscreenTest(Width, Height) {}
    void SetUp() override {
        OffscreenTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it is checked again here
        // before the renderer is used.
        if (IsSkipped()) {
            return;
        }
        UiRenderer::Install(World(), GetRenderer());
        World().CreateObject("Camera").AddComponent<Camera>().SetClearColor({0, 0, 0, 1});
    }
};

TEST_F(TurnedImageRender, AFlatBarTurnedAQuarterTurnStandsUp) {
    Canvas& canvas = UiTest::MakeCanvas(World(), Width, Height);
    // 400 x 80 reference pixels: 100 x 20 on screen, centred at (135, 240).
    UiRect& bar = UiTest::MakeElement(canvas.GetObject(), "Bar", {400, 80});
    bar.GetObject().AddComponent<UiImage>().SetColor({1, 1, 1, 1});
    bar.GetTransform().SetLocalEulerAngles({0, 0, 90});
    const Image image = Frame("ui_turned_bar");
    // Image rows count from the top, so the height is flipped: 240 from the bottom reads row 480 -
    // 1 - 240 = 239. Red alone tells the white bar from the black clear colour.
    auto lit = [&image](int x, int yFromBottom) {
        return image.At(x, image.Height - 1 - yFromBottom)[0] > 200;
    };
    EXPECT_TRUE(lit(135, 240));
    // Standing, the bar covers (125, 190)..(145, 290); lying flat it would cover (85, 230)..(185,
    // 250). The centre is lit either way, so the four outer points prove the turn.
    EXPECT_TRUE(lit(135, 280)) << "40 pixels up: inside the standing bar";
    EXPECT_TRUE(lit(135, 200)) << "40 pixels down";
    EXPECT_FALSE(lit(175, 240)) << "40 pixels right: the bar no longer lies there";
    EXPECT_FALSE(lit(95, 240));
}

}  // namespace
