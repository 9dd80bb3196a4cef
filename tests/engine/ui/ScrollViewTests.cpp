// Scroll views: the normalised position moves the content, drags follow the finger and stop at
// the ends.

#include "engine/ui/PointerRouter.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiImage.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ui/UiTestScene.h"

#include <gtest/gtest.h>

namespace {

using Engine::PointerPhase;
using Engine::Vec2;

// A 100 x 100 viewport at the screen's centre (scale 1) with content 300 x 500, pivot in the
// lower-left corner.
struct List {
    Testing::TestWorld Tw;
    Engine::Canvas& Canvas = UiTest::MakeCanvas(Tw.World(), 1080, 1920);
    Engine::UiRect& Viewport = UiTest::MakeElement(Canvas.GetObject(), "Viewport", {100, 100});
    Engine::UiRect& Content = UiTest::MakeElement(Viewport.GetObject(), "Content", {300, 500});
    Engine::ScrollView& Scroll = Viewport.GetObject().AddComponent<Engine::ScrollView>();

    List() {
        Content.SetPivot({0, 0});
        Viewport.GetObject().AddComponent<Engine::UiImage>();
        Scroll.SetContent(&Content);
    }
    Vec2 ContentMin() const { return Content.ScreenRect().Min(); }
};

TEST(ScrollView, NormalizedPositionPutsTheContentsEndsAtTheViewportsEdges) {
    List l;
    struct Case {
        Vec2 Position;
        Vec2 ContentMin;  // on screen; the viewport spans 490..590 x 910..1010
    };
    for (const Case c :
         {Case{{0, 0}, {490, 910}}, Case{{1, 1}, {290, 510}}, Case{{0.5f, 0.25f}, {390, 810}}}) {
        l.Scroll.SetNormalizedPosition(c.Position);
        EXPECT_NEAR(l.ContentMin().x, c.ContentMin.x, 1e-3f);
        EXPECT_NEAR(l.ContentMin().y, c.ContentMin.y, 1e-3f);
        EXPECT_NEAR(l.Scroll.NormalizedPosition().x, c.Position.x, 1e-5f);
        EXPECT_NEAR(l.Scroll.NormalizedPosition().y, c.Position.y, 1e-5f);
    }
    l.Scroll.SetNormalizedPosition({2, -1});
    EXPECT_EQ(l.Scroll.NormalizedPosition(), Vec2(1, 0)) << "clamped to the ends";
}

TEST(ScrollView, ContentScaleCountsAndSmallContentStaysPut) {
    List l;
    l.Content.GetTransform().SetLocalScale({2, 1, 1});  // 600 wide on screen
    l.Scroll.SetNormalizedPosition({1, 0});
    EXPECT_NEAR(l.Content.ScreenRect().Max().x, 590, 1e-3f);
    l.Content.SetSizeDelta({80, 80});  // 160 x 80: still wider, now lower than the viewport
    const Vec2 before = l.ContentMin();
    l.Scroll.SetNormalizedPosition({0, 1});
    EXPECT_NEAR(l.ContentMin().x, 490, 1e-3f);
    EXPECT_NEAR(l.ContentMin().y, before.y, 1e-3f) << "no room to scroll vertically";
    EXPECT_EQ(l.Scroll.NormalizedPosition().y, 0.0f);
}

TEST(ScrollView, DraggingFollowsTheFingerOnTheEnabledAxesAndStopsAtTheEnds) {
    List l;
    auto touches = std::make_shared<UiTest::ScriptedTouches>();
    auto& router = l.Tw->AddModule(std::make_unique<Engine::PointerRouter>(l.Tw.World(), touches));
    (void)router;
    l.Scroll.SetNormalizedPosition({0, 0});
    l.Scroll.SetHorizontal(true);
    l.Scroll.SetVertical(false);
    auto frame = [&](Vec2 at, PointerPhase phase) {
        touches->Frame = {{0, at, phase}};
        l.Tw.Step();
    };
    frame({540, 960}, PointerPhase::Began);
    frame({520, 965}, PointerPhase::Moved);  // past the threshold: drags
    EXPECT_TRUE(l.Scroll.IsDragging());
    frame({500, 990}, PointerPhase::Moved);
    EXPECT_NEAR(l.ContentMin().x, 450, 1e-3f);
    EXPECT_NEAR(l.ContentMin().y, 910, 1e-3f) << "vertical scrolling is off";
    EXPECT_NEAR(l.Scroll.NormalizedPosition().x, 0.2f, 1e-5f);
    frame({-500, 990}, PointerPhase::Moved);  // far past the right end
    EXPECT_NEAR(l.Scroll.NormalizedPosition().x, 1.0f, 1e-5f);
    frame({400, 990}, PointerPhase::Moved);  // back: the content follows the finger again at once
    EXPECT_NEAR(l.ContentMin().x, 350, 1e-3f);
    frame({900, 990}, PointerPhase::Ended);
    EXPECT_FALSE(l.Scroll.IsDragging());
    EXPECT_EQ(l.Scroll.NormalizedPosition().x, 0.0f);
}

}  // namespace
