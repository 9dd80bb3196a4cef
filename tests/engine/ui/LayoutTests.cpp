// Rectangle layout inside a parent, children following their anchors, and canvas scaling.

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiImage.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ui/UiTestScene.h"

#include <gtest/gtest.h>

namespace {

using Engine::Rect;
using Engine::Vec2;

// Checks where UI rectangles land in screen pixels, measured from the lower-left corner with y
// upward. Each test builds a canvas in a fresh world, hangs elements below it, changes anchors,
// pivots, sizes or offsets and compares ScreenRect() with numbers worked out by hand, allowing a
// thousandth of a pixel per component. Two parameter tables cover a child in a fixed parent and
// the scale of the canvas. Other tests cover resizing, positions set through the Transform, and
// group opacity in the finished draw list.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.X, expected.X, 1e-3f);
    EXPECT_NEAR(actual.Y, expected.Y, 1e-3f);
    EXPECT_NEAR(actual.Width, expected.Width, 1e-3f);
    EXPECT_NEAR(actual.Height, expected.Height, 1e-3f);
}

// Size is the anchors' share of the parent plus SizeDelta; AnchoredPosition then moves the pivot
// away from the anchors. For StretchInset that gives 400 - 40 by 200 - 20, or 360 x 180, centred
// on (540, 960), with its corner at (360, 870).
struct LayoutCase {
    const char* Name;
    Vec2 AnchorMin, AnchorMax, Pivot, SizeDelta, AnchoredPosition;
    Rect Screen;  // inside a 400 x 200 parent whose lower-left corner is at (340, 860) on screen
};

class RectLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RectLayout, LandsWhereItsAnchorsAndPivotSay) {
    const LayoutCase c = GetParam();
    Testing::TestWorld tw;
    Engine::Canvas& canvas = UiTest::MakeCanvas(tw.World(), 1080, 1920);  // scale 1
    Engine::UiRect& parent = UiTest::MakeElement(canvas.GetObject(), "Parent", {400, 200});
    Engine::UiRect& r = UiTest::MakeElement(parent.GetObject(), "Child", {0, 0});
    r.SetAnchors(c.AnchorMin, c.AnchorMax);
    r.SetPivot(c.Pivot);
    r.SetSizeDelta(c.SizeDelta);
    r.SetAnchoredPosition(c.AnchoredPosition);

    ExpectRect(r.ScreenRect(), c.Screen);
    // The pivot as a fraction of the expected rectangle. For TopRightCorner it is (650 + 80, 1010
    // + 40) = (730, 1050), which is 10 pixels in from the parent's corner at (740, 1060).
    const Vec2 pivotOnScreen = Vec2(c.Screen.X, c.Screen.Y) + Vec2(c.Screen.Width, c.Screen.Height) * c.Pivot;
    EXPECT_NEAR(r.GetTransform().Position().x, pivotOnScreen.x, 1e-3f)
        << "world position is the pivot in pixels";
    EXPECT_NEAR(r.GetTransform().Position().y, pivotOnScreen.y, 1e-3f);
    // The anchored position must read back as it was set, whatever the anchors, pivot and size
    // are.
    EXPECT_NEAR(r.AnchoredPosition().x, c.AnchoredPosition.x, 1e-3f);
    EXPECT_NEAR(r.AnchoredPosition().y, c.AnchoredPosition.y, 1e-3f);
}

// TopBar has both y anchors at 1, so its height is SizeDelta's 30 alone, and with the pivot on its
// top edge it hangs from 1060 down to 1030. LeftHalf takes 0.5 * 400 = 200 of the width and is
// moved 5 to the right, to 345.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayout,
    ::testing::Values(
        LayoutCase{
            "CentredPoint", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {490, 935, 100, 50}},
        LayoutCase{"CentredMoved",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {100, 50},
                   {10, -20},
                   {500, 915, 100, 50}},
        LayoutCase{
            "LowerLeftPivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0, 0}, {540, 960, 100, 50}},
        LayoutCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {80, 40}, {-10, -10}, {650, 1010, 80, 40}},
        LayoutCase{"StretchFull", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {340, 860, 400, 200}},
        LayoutCase{"StretchInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -20}, {0, 0}, {360, 870, 360, 180}},
        LayoutCase{"TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, 0}, {340, 1030, 400, 30}},
        LayoutCase{"LeftHalf", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {5, 0}, {345, 860, 200, 200}}),
    [](const auto& info) { return std::string(info.param.Name); });

// OffsetMin moves the lower-left corner from its anchor and OffsetMax the upper-right one. The
// parent spans (340, 860) to (740, 1060), so the panel spans (350, 880) to (710, 1020), which is
// 360 x 140.
TEST(RectLayout, OffsetsMoveOneCornerOnly) {
    Testing::TestWorld tw;
    Engine::Canvas& canvas = UiTest::MakeCanvas(tw.World(), 1080, 1920);
    Engine::UiRect& parent = UiTest::MakeElement(canvas.GetObject(), "Parent", {400, 200});
    Engine::UiRect& r = UiTest::MakeElement(parent.GetObject(), "Panel", {0, 0});
    r.SetAnchors({0, 0}, {1, 1});
    r.SetOffsetMin({10, 20});
    r.SetOffsetMax({-30, -40});
    ExpectRect(r.ScreenRect(), {350, 880, 360, 140});
    EXPECT_EQ(r.OffsetMin(), Vec2(10, 20));
    EXPECT_EQ(r.OffsetMax(), Vec2(-30, -40));
}

TEST(RectLayout, ChildrenFollowTheirAnchorsWhenTheParentResizes) {
    Testing::TestWorld tw;
    Engine::Canvas& canvas = UiTest::MakeCanvas(tw.World(), 1080, 1920);
    Engine::UiRect& panel = UiTest::MakeElement(canvas.GetObject(), "Panel", {400, 200});
    Engine::UiRect& corner = UiTest::MakeElement(panel.GetObject(), "Close", {40, 40}, {-20, -20}, {1, 1});
    Engine::UiRect& fill = UiTest::MakeElement(panel.GetObject(), "Fill", {0, 0});
    fill.SetAnchors({0, 0}, {1, 1});
    fill.SetSizeDelta({-20, -20});
    // Anchored to the lower-left corner of Fill, not of the panel, so the resize below has to pass
    // through two levels to reach it.
    Engine::UiRect& inner = UiTest::MakeElement(fill.GetObject(), "Inner", {10, 10}, {0, 0}, {0, 0});

    panel.SetSizeDelta({600, 400});  // grows about its centre (540, 960)
    // The panel now spans (240, 760) to (840, 1160). The centre of Close stays 20 inside the
    // top-right corner, at (820, 1140), and half its size of 40 comes off for the corner.
    ExpectRect(corner.ScreenRect(), {800, 1120, 40, 40});
    ExpectRect(fill.ScreenRect(), {250, 770, 580, 380});
    // Centred on Fill's new corner (250, 770), so half of its 10 x 10 lies outside on each axis.
    ExpectRect(inner.ScreenRect(), {245, 765, 10, 10});
    // Resizing the parent moves the child on screen but leaves its anchored position as it was.
    EXPECT_EQ(corner.AnchoredPosition(), Vec2(-20, -20));
}

TEST(RectLayout, TheTransformIsTheTruthForThePosition) {
    Testing::TestWorld tw;
    Engine::Canvas& canvas = UiTest::MakeCanvas(tw.World(), 1080, 1920);
    Engine::UiRect& r = UiTest::MakeElement(canvas.GetObject(), "Coin", {50, 50}, {0, 0}, {0, 0});
    // A tween moves the local position; the anchored position reads it back.
    r.GetTransform().SetLocalPosition({-500, -900, 0});
    // The local position counts from the canvas centre (540, 960), which puts the coin at (40,
    // 60). Its anchor is the lower-left corner, so the anchored position is the same pair.
    EXPECT_EQ(r.AnchoredPosition(), Vec2(40, 60));

    // An authored anchored position is applied when the element wakes.
    auto detached = Engine::World::CreateDetached("Authored");
    auto& authored = detached->AddComponent<Engine::UiRect>();
    authored.SetAnchors({1, 0}, {1, 0});
    authored.SetSizeDelta({10, 10});
    authored.SetAnchoredPosition({-5, 5});  // out of the world: no parent rectangle to lay out in
    Engine::SceneObject& attached = tw->Attach(std::move(detached), &canvas.GetTransform());
    // The anchor is the canvas's lower-right corner, (1080, 0), and adding (-5, 5) gives the
    // pivot's place. It can only be worked out once Attach has supplied a parent.
    EXPECT_EQ(Vec2(attached.GetTransform().Position()), Vec2(1075, 5));
}

// Match chooses between the width ratio (0) and the height ratio (1) against a reference of 1080 x
// 1920; values in between blend the two.
struct ScaleCase {
    int Width, Height;
    float Match;
    float Scale;
};

class CanvasScaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScaling, ScalesFromTheReferenceResolution) {
    const ScaleCase c = GetParam();
    Testing::TestWorld tw;
    Engine::Canvas& canvas = UiTest::MakeCanvas(tw.World(), c.Width, c.Height, c.Match);
    EXPECT_NEAR(canvas.ScaleFactor(), c.Scale, 1e-4f);
    // The canvas covers the screen exactly, and an element pinned to the top-right corner stays
    // there whatever the scale.
    ExpectRect(canvas.Rect().ScreenRect(), {0, 0, float(c.Width), float(c.Height)});
    // Its centre is 50 canvas units in from both edges and its size is 100, so it touches the
    // corner exactly. On 540 x 960 at scale 0.5 it is a 50 x 50 square at (490, 910).
    Engine::UiRect& badge = UiTest::MakeElement(canvas.GetObject(), "Badge", {100, 100}, {-50, -50}, {1, 1});
    ExpectRect(badge.ScreenRect(),
               {c.Width - 100 * c.Scale, c.Height - 100 * c.Scale, 100 * c.Scale, 100 * c.Scale});
}

// 1080 x 1080 gives 1 by width and 1080 / 1920 = 0.5625 by height. In the last case the ratios are
// 2 and 0.5, and halfway must give 1: the blend is geometric, as a plain average would give 1.25.
INSTANTIATE_TEST_SUITE_P(Cases, CanvasScaling,
                         ::testing::Values(ScaleCase{1080, 1920, 0.0f, 1.0f}, ScaleCase{540, 960, 0.0f, 0.5f},
                                           ScaleCase{540, 960, 1.0f, 0.5f}, ScaleCase{1080, 1080, 0.0f, 1.0f},
                                           ScaleCase{1080, 1080, 1.0f, 0.5625f},
                                           ScaleCase{2160, 960, 0.5f, 1.0f}));  // twice as wide, half as tall

TEST(CanvasScaling, FollowsTheScreenWhenItChanges) {
    Testing::TestWorld tw;
    Engine::Canvas& canvas = UiTest::MakeCanvas(tw.World(), 1080, 1920);
    Engine::UiRect& bar = UiTest::MakeElement(canvas.GetObject(), "Bar", {0, 100}, {0, 0}, {0, 1});
    bar.SetAnchors({0, 1}, {1, 1});
    bar.SetPivot({0.5f, 1});
    Engine::Screen::Of(tw.World()).SetSize(540, 1200);  // a taller phone
    // The canvas gets a frame to take up the new screen size before it is measured.
    tw.Step();
    // 540 / 1080 = 0.5: the width decides here, as the height would give 1200 / 1920 = 0.625.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
    // The bar is 100 units high, 50 pixels at this scale, and hangs from the new top edge at 1200.
    ExpectRect(bar.ScreenRect(), {0, 1150, 540, 50});
}

TEST(CanvasGroupOpacity, MultipliesDownTheTreeIntoWhatIsDrawn) {
    Testing::TestWorld tw;
    Engine::Canvas& canvas = UiTest::MakeCanvas(tw.World(), 1080, 1920);
    Engine::UiRect& window = UiTest::MakeElement(canvas.GetObject(), "Window", {400, 400});
    window.GetObject().AddComponent<Engine::CanvasGroup>().SetAlpha(0.5f);
    Engine::UiRect& panel = UiTest::MakeElement(window.GetObject(), "Panel", {200, 200});
    panel.GetObject().AddComponent<Engine::CanvasGroup>().SetAlpha(0.5f);
    Engine::UiRect& icon = UiTest::MakeElement(panel.GetObject(), "Icon", {50, 50});
    icon.GetObject().AddComponent<Engine::UiImage>().SetColor({1, 0, 0, 0.8f});
    Engine::UiRect& hidden = UiTest::MakeElement(canvas.GetObject(), "Hidden", {50, 50});
    hidden.GetObject().AddComponent<Engine::UiImage>();
    // This element has an image and would add a second quad if an alpha of 0 did not drop it.
    hidden.GetObject().AddComponent<Engine::CanvasGroup>().SetAlpha(0.0f);

    const auto quads = Engine::BuildUiDrawList(tw.World());
    // The window and the panel carry only groups and no image, so the icon is the one thing left
    // to draw.
    ASSERT_EQ(quads.size(), 1u) << "a fully transparent group draws nothing";
    // Both groups and the image's own alpha multiply: 0.5 * 0.5 * 0.8 = 0.2. The colour channels
    // are not scaled, so red stays at 1.
    EXPECT_FLOAT_EQ(quads[0].Tint.A, 0.2f);
    EXPECT_FLOAT_EQ(quads[0].Tint.R, 1.0f);
    ExpectRect(quads[0].Box, {515, 935, 50, 50});
}

}  // namespace
