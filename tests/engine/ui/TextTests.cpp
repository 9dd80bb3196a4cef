// Text measurement and alignment with DejaVu Sans, the errors for missing and broken fonts, and
// the default font standing in for one that cannot be used.

#include "engine/core/ContentError.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ui/UiTestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string_view>

namespace {

using Engine::Font;
using Engine::Rect;
using Engine::TextAlignment;

// Checks fonts at two levels: measuring, laying out and loading them directly, then through text
// components whose glyphs end up in the draw list. The font tests share this one instance, loaded
// on first use and kept until the program ends, and only read from it. The component tests build a
// world each, and those about font paths set the path on a detached label first, because attaching
// it is what makes the font get looked up.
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
    // Height counts whole lines and not the ink of the letters, so a text with one line break is
    // exactly two line heights tall.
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
    // Tops follow from y growing upwards in a box 100 high: an upper line starts at 100, a centred
    // one at 50 plus half a line, and a lower one rests on 0 with its top one line height up.
    for (const Case c : {Case{TextAlignment::UpperLeft, 0, 100},
                         Case{TextAlignment::MiddleCenter, (400 - width) / 2, 50 + line / 2},
                         Case{TextAlignment::LowerRight, 400 - width, line}}) {
        const auto quads = f.Layout("Next", 40, box, c.Alignment);
        ASSERT_EQ(quads.size(), 4u);
        // Starting values far outside the box let the first glyph replace them; the loop then
        // finds the outer edges of the whole word.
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
        // Reached only when Load returns normally. An exception of another type is not caught here
        // and fails the test as well.
        FAIL() << "no error";
    } catch (const Engine::ContentError& e) {
        EXPECT_EQ(e.File(), "/no/such/dir/Missing.ttf");
        EXPECT_NE(std::string(e.what()).find("fonts-dejavu-core"), std::string::npos);
    }
}

// Binary mode and stream-buffer iterators keep every byte, including those that formatted reading
// would skip as white space. A file that cannot be opened gives an empty vector.
std::vector<unsigned char> DejaVuBytes() {
    std::ifstream in(Font::DefaultPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A cut or scrambled font file is an error or a font that works, never a read out of bounds (the
// sanitizer build runs this).
TEST(FontLoad, ATruncatedOrScrambledFileIsAnErrorOrAWorkingFont) {
    const std::vector<unsigned char> whole = DejaVuBytes();
    // Must come before the cuts: the longest fixed one takes 100000 bytes, and size() - 1 would
    // wrap around on an empty vector.
    ASSERT_GT(whole.size(), 100000u);
    std::vector<std::pair<std::string, std::vector<unsigned char>>> cases;
    for (std::size_t cut : {std::size_t{0}, std::size_t{12}, std::size_t{1000}, std::size_t{10000},
                            std::size_t{100000}, whole.size() - 1}) {
        cases.emplace_back("first " + std::to_string(cut) + " bytes",
                           std::vector<unsigned char>(whole.begin(), whole.begin() + static_cast<long>(cut)));
    }
    std::vector<unsigned char> scrambled = whole;
    for (std::size_t i = 200; i < scrambled.size(); i += 97) {
        // The sum wraps to one byte, and the result always differs from the input: the change is
        // 30 * b + 7, which is odd and so never a multiple of 256. For example, 0 becomes 7 and 10
        // becomes 61. The first 200 bytes stay intact.
        scrambled[i] = static_cast<unsigned char>(scrambled[i] * 31 + 7);
    }
    cases.emplace_back("every 97th byte changed", scrambled);
    int errors = 0;
    for (auto& [kind, bytes] : cases) {
        SCOPED_TRACE(kind);
        try {
            // The bytes are moved into the font, so each case can be used only once.
            auto font = Font::FromMemory("Cut.ttf", std::move(bytes));
            // The quads are dropped; the call is there to make a damaged font that did load go
            // through its glyph data, including a two-byte UTF-8 letter.
            font->Layout("Level 7 \xc3\xa9?", 40.0f, {0, 0, 400, 100}, TextAlignment::MiddleCenter);
            // The atlas holds one byte per pixel. Widening the first factor makes the
            // multiplication run in size_t.
            EXPECT_EQ(font->AtlasPixels().size(),
                      static_cast<std::size_t>(font->AtlasWidth()) * font->AtlasHeight());
        } catch (const Engine::ContentError& e) {
            ++errors;
            EXPECT_EQ(e.File(), "Cut.ttf");
        }
    }
    // The two longest cuts and the scrambled file may load or fail, so this is a lower bound and
    // not an exact count.
    EXPECT_GE(errors, 4)
        << "at least the empty, the header-only and the 1,000 and 10,000 byte files are refused";
}

// The bake on a worker gives the very atlas a bake on the spot gives; until it is done the
// non-waiting accessor says so instead of stalling, and once done it hands out the same pixels.
TEST(FontAtlas, ABakeOnAWorkerGivesTheAtlasABakeOnTheSpotGives) {
    const auto onTheSpot = Font::Load(Font::DefaultPath);
    const std::vector<std::uint8_t> expected = onTheSpot->AtlasPixels();
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(onTheSpot->AtlasWidth()) * onTheSpot->AtlasHeight());
    EXPECT_GT(std::count_if(expected.begin(), expected.end(), [](std::uint8_t v) { return v > 128; }), 1000)
        << "glyphs were baked, not a blank atlas";

    const auto ahead = Font::Load(Font::DefaultPath);
    ahead->PrepareAtlas();
    const std::uint8_t* early = ahead->AtlasPixelsIfReady();
    EXPECT_EQ(early == nullptr, ahead->IsBaking());
    EXPECT_EQ(ahead->AtlasPixels(), expected);
    EXPECT_FALSE(ahead->IsBaking());
    EXPECT_EQ(ahead->AtlasPixelsIfReady(), ahead->AtlasPixels().data());

    // Never asked ahead: nothing runs, and the atlas is baked when it is asked for.
    const auto late = Font::Load(Font::DefaultPath);
    EXPECT_FALSE(late->IsBaking());
    const std::uint8_t* first = late->AtlasPixelsIfReady();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, late->AtlasPixels().data());
    EXPECT_EQ(late->AtlasPixels(), expected);
}

// The pixels of the atlas inside the fields of text's glyphs, as laid out by font.
std::vector<std::uint8_t> FieldsOf(const Font& font, const std::vector<std::uint8_t>& atlas,
                                   std::string_view text) {
    std::vector<std::uint8_t> out;
    for (const Engine::GlyphQuad& q :
         font.Layout(text, 40.0f, {0, 0, 400, 100}, TextAlignment::MiddleCenter)) {
        const int x0 = static_cast<int>(std::lround(q.UvMin.x * static_cast<float>(font.AtlasWidth())));
        const int x1 = static_cast<int>(std::lround(q.UvMax.x * static_cast<float>(font.AtlasWidth())));
        const int y0 = static_cast<int>(std::lround(q.UvMin.y * static_cast<float>(font.AtlasHeight())));
        const int y1 = static_cast<int>(std::lround(q.UvMax.y * static_cast<float>(font.AtlasHeight())));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                out.push_back(atlas[static_cast<std::size_t>(y) * font.AtlasWidth() + x]);
            }
        }
    }
    return out;
}

// On demand the atlas holds the glyphs text has laid out, each exactly as the whole bake makes it,
// and nothing of the others until they are laid out; each bake moves the version, so a renderer
// knows to upload again, and asking for the whole atlas fills in the rest.
TEST(FontAtlas, OnDemandBakesTheGlyphsLaidOutAsTheWholeBakeDoes) {
    const auto whole = Font::Load(Font::DefaultPath);
    const std::vector<std::uint8_t> expected = whole->AtlasPixels();

    const auto font = Font::Load(Font::DefaultPath);
    font->BakeOnDemand();
    font->PrepareAtlas();  // no worker once on demand
    EXPECT_FALSE(font->IsBaking());
    font->Layout("Level", 40.0f, {0, 0, 400, 100}, TextAlignment::MiddleCenter);
    const std::uint8_t* pixels = font->AtlasPixelsIfReady();
    ASSERT_NE(pixels, nullptr);
    const std::vector<std::uint8_t> now(pixels, pixels + expected.size());
    const std::uint32_t first = font->AtlasVersion();
    EXPECT_GT(first, 0u);
    EXPECT_EQ(FieldsOf(*font, now, "Level"), FieldsOf(*whole, expected, "Level"));
    const auto unseen = FieldsOf(*whole, now, "xyz");
    EXPECT_TRUE(std::all_of(unseen.begin(), unseen.end(), [](std::uint8_t v) { return v == 0; }))
        << "glyphs no text laid out are not baked";
    EXPECT_GT(std::count(now.begin(), now.end(), 0), std::count(expected.begin(), expected.end(), 0))
        << "far from the whole atlas is baked";

    font->AtlasPixelsIfReady();
    EXPECT_EQ(font->AtlasVersion(), first) << "nothing new laid out, nothing baked";
    font->Layout("xyz", 40.0f, {0, 0, 400, 100}, TextAlignment::MiddleCenter);
    pixels = font->AtlasPixelsIfReady();
    EXPECT_GT(font->AtlasVersion(), first);
    EXPECT_EQ(FieldsOf(*font, std::vector<std::uint8_t>(pixels, pixels + expected.size()), "xyz"),
              FieldsOf(*whole, expected, "xyz"));

    EXPECT_EQ(font->AtlasPixels(), expected);
}

TEST(TextComponent, DrawsItsGlyphsOnScreenInsideItsRectangle) {
    Testing::TestWorld tw;
    Engine::Canvas& canvas = UiTest::MakeCanvas(tw.World(), 540, 960);  // scale 0.5
    Engine::UiRect& r = UiTest::MakeElement(canvas.GetObject(), "Label", {400, 100});
    auto& text = r.GetObject().AddComponent<Engine::Text>();
    text.SetText("Level 7");
    text.SetColor({0, 0, 0, 1});
    const auto quads = Engine::BuildUiDrawList(tw.World());
    // Seven characters but six quads, since the space draws nothing. The width check at the end
    // takes the first and last quads as the label's ends, so it relies on quads coming in reading
    // order.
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

TEST(TextComponent, ALabelThatShrinksToFitStaysInsideItsRectangleWhateverItHolds) {
    Testing::TestWorld tw;
    Engine::Canvas& canvas = UiTest::MakeCanvas(tw.World(), 1080, 1920);
    Engine::UiRect& r = UiTest::MakeElement(canvas.GetObject(), "Count", {300, 100});
    auto& text = r.GetObject().AddComponent<Engine::Text>();
    text.SetFontSize(68);
    text.SetShrinkToFit(true);
    struct Case {
        const char* Text;
        bool Shrinks;
    };
    for (const Case c :
         {Case{"7", false}, Case{"2147483647", true}, Case{"-2147483648", true}, Case{"1\n2\n3", true}}) {
        text.SetText(c.Text);
        const float drawn = text.DrawnFontSize();
        EXPECT_EQ(drawn < 68.0f, c.Shrinks) << c.Text;
        const Engine::Vec2 size = DejaVu().Measure(c.Text, drawn);
        EXPECT_LE(size.x, 300.0f + 0.01f) << c.Text;
        EXPECT_LE(size.y, 100.0f + 0.01f) << c.Text;
        const Rect screen = r.ScreenRect();
        for (const auto& q : Engine::BuildUiDrawList(tw.World())) {
            // Glyph boxes carry the distance field's padding around the ink.
            EXPECT_GE(q.Box.X, screen.X - Font::SdfPadding) << c.Text;
            EXPECT_LE(q.Box.X + q.Box.Width, screen.X + screen.Width + Font::SdfPadding) << c.Text;
        }
    }
    text.SetShrinkToFit(false);
    text.SetText("2147483647");
    EXPECT_EQ(text.DrawnFontSize(), 68.0f) << "without it, the size is the size";
}

TEST(TextComponent, AMissingFontIsReportedWhenTheLabelAppears) {
    Testing::TestWorld tw;
    Engine::Canvas& canvas = UiTest::MakeCanvas(tw.World(), 1080, 1920);
    auto label = Engine::World::CreateDetached("Label");
    label->AddComponent<Engine::UiRect>();
    auto& text = label->AddComponent<Engine::Text>();
    text.SetFontPath("/no/such/Font.ttf");
    text.SetText("Level 7");
    // Attaching hands over the object itself, so the reference to its text component stays usable
    // afterwards.
    tw->Attach(std::move(label), &canvas.GetTransform());
    EXPECT_TRUE(tw.Log().Contains("/no/such/Font.ttf", "cannot be used"));
    // The default font stands in, so the label still shows.
    ASSERT_NE(text.GetFont(), nullptr);
    EXPECT_EQ(text.GetFont()->Path(), Font::DefaultPath);
    EXPECT_EQ(Engine::BuildUiDrawList(tw.World()).size(), 6u);
    // A further frame gives a repeated lookup the chance to log again before the messages are
    // counted.
    tw.Step();
    EXPECT_EQ(tw.Log().CountContaining("cannot be used"), 1u) << "reported once, not every frame";
}

TEST(TextComponent, AFontNamedInsideTheContentIsReadFromThere) {
    Testing::TestWorld tw;
    tw->GetApplication().SetContentPath(tw.TempDir());
    {
        const std::vector<unsigned char> bytes = DejaVuBytes();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the label looks for it.
        std::ofstream(tw.TempDir() / "Body.ttf", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Engine::Canvas& canvas = UiTest::MakeCanvas(tw.World(), 1080, 1920);
    auto label = Engine::World::CreateDetached("Label");
    label->AddComponent<Engine::UiRect>();
    auto& text = label->AddComponent<Engine::Text>();
    text.SetFontPath("Body.ttf");
    tw->Attach(std::move(label), &canvas.GetTransform());
    ASSERT_NE(text.GetFont(), nullptr);
    // The file is a byte copy of the default font, so only the path can tell a real load from the
    // fallback.
    EXPECT_EQ(text.GetFont()->Path(), tw.TempDir() / "Body.ttf");
}

}  // namespace
