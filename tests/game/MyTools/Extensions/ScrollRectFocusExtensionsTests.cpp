// Scroll focus: the normalised position that puts a point or an item at the viewport's centre or
// at 0.7 of it, clamped at the ends, at once or gliding in real time.

#include "MyTools/Extensions/ScrollRectFocusExtensions.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ui/UiTestScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::Vec2;
using MyTools::Extensions::FocusPlacement;
using MyTools::Extensions::ScrollRectFocusExtensions;

// An empty component that only serves to start routines. It sits on an object of its own, so a
// routine can outlive the scroll view it moves.
class Host final : public Engine::Component {};

// A 100 x 100 viewport with a 300 x 300 content, both at scale 1 on a 1080 x 1920 canvas.
struct List {
    // The world must stay the first member: the references below are initialised in the order of
    // their declaration, each from something made before it.
    Testing::TestWorld Tw;
    Engine::Canvas& Canvas = UiTest::MakeCanvas(Tw.World(), 1080, 1920);
    Engine::UiRect& Viewport = UiTest::MakeElement(Canvas.GetObject(), "Viewport", {100, 100});
    Engine::UiRect& Content = UiTest::MakeElement(Viewport.GetObject(), "Content", {300, 300});
    Engine::ScrollView& Scroll = Viewport.GetObject().AddComponent<Engine::ScrollView>();
    Host& RoutineHost = Tw->CreateObject("Routines").AddComponent<Host>();

    // The glide tests pass 0.25 s as the frame length, so that their expected positions fall on
    // whole frames.
    explicit List(float dt = Testing::TestWorld::DefaultDt) : Tw(dt) { Scroll.SetContent(&Content); }
    Vec2 At() const { return Scroll.NormalizedPosition(); }
};

void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

TEST(ScrollRectFocus, FocusAtPointPutsThePointAtTheChosenPlaceWithinTheEnds) {
    struct Case {
        const char* Name;
        // Measured from the content's lower-left corner in the content's own units, before its
        // scale.
        Vec2 Point;
        FocusPlacement Placement;
        float Scale;
        Vec2 Expected;
    };
    const Case cases[] = {
        {"centre", {150, 150}, FocusPlacement::Center, 1, {0.5f, 0.5f}},             // (150 - 50) / 200
        {"seven tenths", {150, 150}, FocusPlacement::SevenTenths, 1, {0.4f, 0.4f}},  // (150 - 70) / 200
        {"mixed axes", {100, 250}, FocusPlacement::Center, 1, {0.25f, 1.0f}},
        {"near the start clamps to 0", {20, 60}, FocusPlacement::SevenTenths, 1, {0, 0}},
        {"near the end clamps to 1", {290, 299}, FocusPlacement::Center, 1, {1, 1}},
        // Scaled by 2 the content is 600 and the point 300: (300 - 50) / 500 and (300 - 70) / 500.
        {"scaled centre", {150, 150}, FocusPlacement::Center, 2, {0.5f, 0.5f}},
        {"scaled seven tenths", {150, 150}, FocusPlacement::SevenTenths, 2, {0.46f, 0.46f}},
    };
    // The expected value on each axis is (point x scale - place) / (300 x scale - 100), held
    // within 0 and 1, where the place is 50 or 70 of the viewport's 100. Near the start (20 - 70)
    // / 200 is negative and gives 0; near the end (290 - 50) / 200 = 1.2 gives 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new list for each case, so that no scale or position carries over.
        List l;
        l.Content.GetTransform().SetLocalScale({c.Scale, c.Scale, 1});
        ScrollRectFocusExtensions::FocusAtPoint(l.Scroll, c.Point, c.Placement);
        ExpectNear(l.At(), c.Expected);
    }
}

TEST(ScrollRectFocus, AnAxisThatCannotScrollKeepsItsPosition) {
    List l;
    l.Scroll.SetNormalizedPosition({0.2f, 0.9f});
    l.Scroll.SetVertical(false);
    ScrollRectFocusExtensions::FocusAtPoint(l.Scroll, {150, 150}, FocusPlacement::Center);
    ExpectNear(l.At(), {0.5f, 0.9f});

    l.Content.SetSizeDelta({300, 80});  // no taller than the viewport
    l.Scroll.SetVertical(true);
    // Read after the resize, which may itself move the rectangle. With 80 units of content in a
    // viewport of 100 there is no distance for a normalised y to measure, so the test compares the
    // place on screen, and exactly.
    const float contentY = l.Content.ScreenRect().Y;
    ScrollRectFocusExtensions::FocusAtPoint(l.Scroll, {250, 10}, FocusPlacement::Center);
    EXPECT_NEAR(l.At().x, 1.0f, 1e-5f);
    EXPECT_EQ(l.Content.ScreenRect().Y, contentY);
}

TEST(ScrollRectFocus, FocusOnItemFocusesOnTheItemsCentreWhateverTheContentsPivot) {
    for (Vec2 pivot : {Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(1, 0.25f)}) {
        SCOPED_TRACE(testing::Message() << "pivot " << pivot.x << ", " << pivot.y);
        List l;
        l.Content.SetPivot(pivot);
        l.Content.GetTransform().SetLocalScale({2, 2, 1});
        // A 40 x 20 item anchored at the content's lower-left corner, its centre at (150, 100)
        // of the content, whose pivot is at the item's lower-left corner.
        Engine::UiRect& item =
            UiTest::MakeElement(l.Content.GetObject(), "Item", {40, 20}, {130, 90}, {0, 0});
        // The anchored position now places the item's corner, not its centre: 130 + 20 = 150 and
        // 90 + 10 = 100. Focusing on the pivot by mistake would give (260 - 50) / 500 = 0.42 for x
        // instead of 0.5.
        item.SetPivot({0, 0});
        ScrollRectFocusExtensions::FocusOnItem(l.Scroll, item, FocusPlacement::Center);
        // x: (300 - 50) / 500; y: (200 - 50) / 500.
        ExpectNear(l.At(), {0.5f, 0.3f});
    }
}

TEST(ScrollRectFocus, WithoutAViewportNothingMovesAndAWarningSaysWhy) {
    Testing::TestWorld tw;
    Engine::SceneObject& o = tw->CreateObject("Loose list");
    auto& scroll = o.AddComponent<Engine::ScrollView>();
    // The view has neither a content nor a viewport at this call; the next one has a content, but
    // still no rectangle above it.
    ScrollRectFocusExtensions::FocusAtPoint(scroll, {10, 10}, FocusPlacement::Center);
    auto& content = o.AddComponent<Engine::UiRect>();  // a content with no rectangle above it
    scroll.SetContent(&content);
    ScrollRectFocusExtensions::FocusOnItem(scroll, content, FocusPlacement::Center);
    EXPECT_TRUE(tw.Log().Contains("Loose list"));
}

TEST(ScrollRectFocus, TheGlideMovesLinearlyInRealTimeAndLandsExactlyOnTheTarget) {
    List l(0.25f);
    l.Tw.Step();
    l.Tw->GetTime().SetTimeScale(0.0f);  // the game is paused; menus still glide
    l.Scroll.SetNormalizedPosition({0, 0});
    std::vector<float> seen;
    // The first step runs inside this call and leaves the position at the start, which is why the
    // first value recorded is 0.
    l.RoutineHost.StartRoutine(
        ScrollRectFocusExtensions::FocusAtPointCoroutine(l.Scroll, {150, 150}, 1.0f, FocusPlacement::Center));
    seen.push_back(l.At().x);
    for (int frame = 0; frame < 5; ++frame) {
        l.Tw.Step();
        seen.push_back(l.At().x);
    }
    // The target is (150 - 50) / 200 = 0.5, so each frame of 0.25 s adds a quarter of it, 0.125.
    // The fifth frame shows that the position rests there.
    const std::vector<float> expected{0, 0.125f, 0.25f, 0.375f, 0.5f, 0.5f};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i], expected[i], 1e-5f) << "step " << i;
    }
    EXPECT_EQ(l.Tw->Routines().RunningCount(), 0u);
}

TEST(ScrollRectFocus, TheGlideTakesTheLayoutOfItsFirstStep) {
    List l(0.25f);
    l.Tw.Step();
    l.Scroll.SetNormalizedPosition({1, 1});
    Engine::UiRect& item = UiTest::MakeElement(l.Content.GetObject(), "Item", {10, 10}, {-100, -100});
    Engine::Routine glide =
        ScrollRectFocusExtensions::FocusOnItemCoroutine(l.Scroll, item, 0.5f, FocusPlacement::Center);
    // At its old place the item's centre is at 150 - 100 = 50 of the content, which would give (50
    // - 50) / 200 = 0. The result of 0.5 therefore shows that the layout was read when the routine
    // started, not when it was created.
    item.SetAnchoredPosition({0, 0});  // moved before the routine starts: the centre counts
    l.RoutineHost.StartRoutine(std::move(glide));
    l.Tw.Step(2);
    ExpectNear(l.At(), {0.5f, 0.5f});
}

TEST(ScrollRectFocus, AGlideOfNoDurationLandsAtOnceAndOneWhoseViewIsGoneEndsQuietly) {
    List l(0.25f);
    l.Tw.Step();
    l.RoutineHost.StartRoutine(
        ScrollRectFocusExtensions::FocusAtPointCoroutine(l.Scroll, {290, 150}, 0.0f, FocusPlacement::Center));
    // No frame has been stepped since the start: with no duration the whole move happens inside
    // StartRoutine. x is 1.2 before it is clamped.
    ExpectNear(l.At(), {1.0f, 0.5f});
    EXPECT_EQ(l.Tw->Routines().RunningCount(), 0u);

    l.RoutineHost.StartRoutine(
        ScrollRectFocusExtensions::FocusAtPointCoroutine(l.Scroll, {0, 0}, 1.0f, FocusPlacement::Center));
    // The routine's host is another object and lives on, so the glide itself has to notice that
    // its view is gone.
    l.Tw->Destroy(l.Viewport.GetObject());
    // Three frames make 0.75 s, less than the glide's 1 s, so a routine that has ended by then did
    // not simply run out its time.
    l.Tw.Step(3);
    EXPECT_EQ(l.Tw->Routines().RunningCount(), 0u);
    // Leaving out the first letter matches both "Error" and "error".
    EXPECT_FALSE(l.Tw.Log().Contains("rror"));
}

}  // namespace
