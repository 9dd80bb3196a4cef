// The canvas drawn for real on an offscreen GL context: what a player would see of a panel with a
// label and a button, checked pixel by pixel.

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRenderer.h"
#include "tests/support/offscreen/OffscreenTest.h"
#include "tests/support/ui/UiTestScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace Engine;

constexpr int Width = 270;  // a quarter of the reference resolution: canvas scale 0.25
constexpr int Height = 480;

struct Rgb {
    int R, G, B;
};

Rgb PixelAt(const Image& image, int x, int yFromBottom) {
    const std::uint8_t* p = image.At(x, image.Height - 1 - yFromBottom);
    return {p[0], p[1], p[2]};
}

bool Near(Rgb a, Color c, int tolerance = 3) {
    auto channel = [tolerance](int v, float f) {
        return std::abs(v - static_cast<int>(f * 255.0f + 0.5f)) <= tolerance;
    };
    return channel(a.R, c.R) && channel(a.G, c.G) && channel(a.B, c.B);
}

::testing::AssertionResult IsColor(const Image& image, int x, int y, Color expected) {
    const Rgb p = PixelAt(image, x, y);
    if (Near(p, expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << p.R << "," << p.G << "," << p.B << "; expected "
           << expected.R * 255 << "," << expected.G * 255 << "," << expected.B * 255;
}

constexpr Color Clear{0.1f, 0.1f, 0.12f, 1.0f};
constexpr Color PanelColor{0.95f, 0.85f, 0.3f, 1.0f};
constexpr Color LabelColor{0.15f, 0.2f, 0.5f, 1.0f};
constexpr Color ButtonColor{0.2f, 0.7f, 0.35f, 1.0f};

class UiRender : public Testing::OffscreenTest {
protected:
    UiRender() : OffscreenTest(Width, Height) {}
    void SetUp() override {
        OffscreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        UiRenderer::Install(World(), GetRenderer());
        World().CreateObject("Camera").AddComponent<Camera>().SetClearColor(Clear);
    }
};

TEST_F(UiRender, APanelWithALabelAndARoundedButtonIsDrawnOverTheClearColour) {
    Canvas& canvas = UiTest::MakeCanvas(World(), Width, Height);
    // Panel: 800 x 1000 reference pixels in the middle, (35, 115)..(235, 365) on screen.
    UiRect& panel = UiTest::MakeElement(canvas.GetObject(), "Panel", {800, 1000});
    panel.GetObject().AddComponent<UiImage>().SetColor(PanelColor);
    // Label across the panel's upper part: (55, 285)..(215, 345) on screen.
    UiRect& label = UiTest::MakeElement(panel.GetObject(), "Label", {640, 240}, {0, 300});
    Text& text = label.GetObject().AddComponent<Text>();
    text.SetText("Unroll");
    text.SetFontSize(180);
    text.SetColor(LabelColor);
    text.SetAlignment(TextAlignment::MiddleCenter);
    // Button in the lower part: (75, 135)..(195, 195) on screen, corners of 10 pixels.
    UiRect& buttonRect = UiTest::MakeElement(panel.GetObject(), "Button", {480, 240}, {0, -300});
    UiImage& buttonImage = buttonRect.GetObject().AddComponent<UiImage>();
    buttonImage.SetColor(ButtonColor);
    buttonImage.SetCornerRadius(40);
    buttonRect.GetObject().AddComponent<Button>();
    // Half see-through badge over the panel: straight alpha blending, (40, 120)..(60, 140).
    UiRect& badge = UiTest::MakeElement(panel.GetObject(), "Badge", {80, 80}, {-340, -440});
    badge.GetObject().AddComponent<UiImage>().SetColor({1.0f, 1.0f, 1.0f, 0.5f});

    const Image image = Frame("ui_panel");

    EXPECT_TRUE(IsColor(image, 5, 5, Clear)) << "outside the panel";
    EXPECT_TRUE(IsColor(image, 135, 450, Clear)) << "above the panel";
    EXPECT_TRUE(IsColor(image, 40, 240, PanelColor)) << "the panel's left margin";
    EXPECT_TRUE(IsColor(image, 135, 240, PanelColor)) << "between label and button";
    EXPECT_TRUE(IsColor(image, 135, 165, ButtonColor)) << "the button's middle";
    EXPECT_TRUE(IsColor(image, 76, 136, PanelColor)) << "the button's rounded-off corner";
    EXPECT_TRUE(IsColor(image, 76, 165, ButtonColor)) << "the button's straight left edge";
    const Color half{(PanelColor.R + 1.0f) * 0.5f, (PanelColor.G + 1.0f) * 0.5f, (PanelColor.B + 1.0f) * 0.5f,
                     1};
    EXPECT_TRUE(IsColor(image, 50, 130, half)) << "the badge blends half over the panel";

    // Text: inside the label's rectangle some pixels take the label's colour, the rest stay panel.
    int inked = 0;
    int labelColoured = 0;
    int panelColoured = 0;
    for (int y = 285; y < 345; ++y) {
        for (int x = 55; x < 215; ++x) {
            const Rgb p = PixelAt(image, x, y);
            labelColoured += Near(p, LabelColor, 12) ? 1 : 0;
            panelColoured += Near(p, PanelColor) ? 1 : 0;
            inked += Near(p, PanelColor) ? 0 : 1;
        }
    }
    EXPECT_GT(labelColoured, 300) << "the glyphs' solid insides";
    EXPECT_GT(inked, 600);
    EXPECT_GT(panelColoured, 160 * 60 / 3) << "space between and around the letters";
    // Nothing of the text spills outside a box a little bigger than its own size.
    for (int x = 35; x < 235; x += 3) {
        EXPECT_TRUE(IsColor(image, x, 355, PanelColor)) << "above the label at x = " << x;
    }
}

TEST_F(UiRender, TexturesComeFromTheRendererAndAnEmptyCanvasDrawsNothing) {
    Canvas& canvas = UiTest::MakeCanvas(World(), Width, Height);
    // A checker texture from the renderer's procedural set.
    UiRect& tile = UiTest::MakeElement(canvas.GetObject(), "Tile", {800, 800});
    tile.GetObject().AddComponent<UiImage>().SetTexture("checker");
    const Image drawn = Frame("ui_texture");
    int bright = 0;
    int dark = 0;
    for (int x = 40; x < 230; x += 2) {
        const Rgb p = PixelAt(drawn, x, 240);
        (p.R > 200 ? bright : dark) += 1;
    }
    EXPECT_GT(bright, 5) << "the checker's light squares";
    EXPECT_GT(dark, 5) << "and its dark squares";

    tile.GetObject().SetActive(false);
    const Image empty = Frame("ui_empty");
    EXPECT_TRUE(IsColor(empty, 135, 240, Clear));
    EXPECT_EQ(World().GetModule<UiRenderer>().LastQuadCount(), 0);
}

// A font that bakes its glyphs as text first shows them (the browser's way): a label that
// appears after the atlas went to the GPU still shows, because the atlas is uploaded again.
TEST_F(UiRender, GlyphsBakedOnDemandAfterTheFirstFrameAreDrawnToo) {
    World().AddModule(std::make_unique<FontLibrary>()).SetBakeOnDemand(true);
    Canvas& canvas = UiTest::MakeCanvas(World(), Width, Height);
    auto addLabel = [&](const char* name, const char* words, Vec2 at) {
        UiRect& rect = UiTest::MakeElement(canvas.GetObject(), name, {640, 240}, at);
        Text& text = rect.GetObject().AddComponent<Text>();
        text.SetText(words);
        text.SetFontSize(180);
        text.SetColor(LabelColor);
        text.SetAlignment(TextAlignment::MiddleCenter);
    };
    // Screen pixels that are not the clear colour in (55, bottom)..(215, bottom + 60).
    auto inkIn = [](const Image& image, int bottom) {
        int inked = 0;
        for (int y = bottom; y < bottom + 60; ++y) {
            for (int x = 55; x < 215; ++x) {
                inked += Near(PixelAt(image, x, y), Clear) ? 0 : 1;
            }
        }
        return inked;
    };
    addLabel("Upper", "LLL", {0, 300});  // (55, 285)..(215, 345) on screen
    EXPECT_GT(inkIn(Frame("ui_on_demand_1"), 285), 300);

    addLabel("Lower", "xyz", {0, -300});  // (55, 135)..(215, 195): glyphs not in the atlas yet
    const Image image = Frame("ui_on_demand_2");
    EXPECT_GT(inkIn(image, 285), 300);
    EXPECT_GT(inkIn(image, 135), 300) << "the glyphs baked after the first upload are drawn";
}

}  // namespace
