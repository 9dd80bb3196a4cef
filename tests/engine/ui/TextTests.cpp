// Text measurement and alignment with DejaVu Sans, and the error for a missing font.

#include "engine/core/ContentError.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ui/UiTestScene.h"

#include <gtest/gtest.h>

namespace {

using Engine::Font;
using Engine::Rect;
using Engine::TextAlignment;

const Font& DejaVu() {
    static const std::shared_ptr<const Font> font = Font::Load(Font::DefaultPath);
    return *font;
}

TEST(FontMeasure, GrowsWithTheTextAndTheSize) {
    const Font& f = DejaVu();
    const Engine::Vec2 level = f.Measure("Level 12", 40.0f);
    EXPECT_GT(level.x, 40.0f * 3);  // eight characters of roughly half an em each
    EXPECT_LT(level.x, 40.0f * 6);
    EXPECT_NEAR(f.Measure("Level 12", 80.0f).x, 2 * level.x, 1e-3f) << "width is linear in size";
    EXPECT_LT(f.Measure("iiii", 40.0f).x, f.Measure("WWWW", 40.0f).x) << "proportional, not monospaced";
    EXPECT_FLOAT_EQ(level.y, f.LineHeight(40.0f));
    EXPECT_FLOAT_EQ(f.Measure("one\ntwo", 40.0f).y, 2 * f.LineHeight(40.0f));
    EXPECT_EQ(f.Measure("", 40.0f).x, 0.0f);
    EXPECT_GT(f.Measure("Ünroll é", 40.0f).x, f.Measure("Unroll", 40.0f).x)
        << "Latin-1 letters are in the atlas";
}

TEST(FontLayout, AlignsTheLinesInsideTheBox) {
    const Font& f = DejaVu();
    const Rect box{0, 0, 400, 100};
    struct Case {
        TextAlignment Alignment;
        float Left;  // expected left of the ink, roughly
        float Top;   // expected top of the line box
    };
    const float width = f.Measure("Next", 40).x;
    const float line = f.LineHeight(40);
    for (const Case c : {Case{TextAlignment::UpperLeft, 0, 100},
                         Case{TextAlignment::MiddleCenter, (400 - width) / 2, 50 + line / 2},
                         Case{TextAlignment::LowerRight, 400 - width, line}}) {
        const auto quads = f.Layout("Next", 40, box, c.Alignment);
        ASSERT_EQ(quads.size(), 4u);
        float left = 1e9f;
        float top = -1e9f;
        for (const auto& q : quads) {
            left = std::min(left, q.Box.X);
            top = std::max(top, q.Box.Y + q.Box.Height);
            EXPECT_GT(q.UvMax.x, q.UvMin.x);
        }
        // Glyph boxes carry the distance field's padding and the letter's bearing.
        const float slack = Font::SdfPadding * 40 / Font::BakeSize + 4;
        EXPECT_NEAR(left, c.Left, slack) << static_cast<int>(c.Alignment);
        EXPECT_LE(top, c.Top + slack);
        EXPECT_GE(top, c.Top - line) << "the ink sits within its line";
    }
    EXPECT_EQ(f.Layout("a b", 40, box, TextAlignment::UpperLeft).size(), 2u) << "spaces make no quads";
}

TEST(FontLoad, AMissingFileIsAnErrorNamingThePath) {
    try {
        Font::Load("/no/such/dir/Missing.ttf");
        FAIL() << "no error";
    } catch (const Engine::ContentError& e) {
        EXPECT_EQ(e.File(), "/no/such/dir/Missing.ttf");
        EXPECT_NE(std::string(e.what()).find("fonts-dejavu-core"), std::string::npos);
    }
}

TEST(TextComponent, DrawsItsGlyphsOnScreenInsideItsRectangle) {
    Testing::TestWorld tw;
    Engine::Canvas& canvas = UiTest::MakeCanvas(tw.World(), 540, 960);  // scale 0.5
    Engine::UiRect& r = UiTest::MakeElement(canvas.GetObject(), "Label", {400, 100});
    auto& text = r.GetObject().AddComponent<Engine::Text>();
    text.SetText("Level 7");
    text.SetColor({0, 0, 0, 1});
    const auto quads = Engine::BuildUiDrawList(tw.World());
    ASSERT_EQ(quads.size(), 6u);
    const Rect screen = r.ScreenRect();
    for (const auto& q : quads) {
        EXPECT_EQ(q.Kind, Engine::UiQuadKind::Glyph);
        EXPECT_GE(q.Box.X, screen.X);
        EXPECT_LE(q.Box.X + q.Box.Width, screen.X + screen.Width);
    }
    // The same label at scale 0.5 is half the size on screen.
    EXPECT_NEAR(text.PreferredSize().x * canvas.ScaleFactor(),
                quads.back().Box.X + quads.back().Box.Width - quads.front().Box.X, Font::SdfPadding);
}

TEST(TextComponent, AMissingFontIsReportedWhenTheLabelAppears) {
    Testing::TestWorld tw;
    Engine::Canvas& canvas = UiTest::MakeCanvas(tw.World(), 1080, 1920);
    auto label = Engine::World::CreateDetached("Label");
    label->AddComponent<Engine::UiRect>();
    label->AddComponent<Engine::Text>().SetFontPath("/no/such/Font.ttf");
    tw->Attach(std::move(label), &canvas.GetTransform());
    EXPECT_TRUE(tw.Log().Contains("/no/such/Font.ttf"));
    tw.Step();  // and the frame goes on
}

}  // namespace
