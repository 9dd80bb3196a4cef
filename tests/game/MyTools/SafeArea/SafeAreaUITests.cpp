// A panel's anchors fitted once to the screen's safe area, the lower corner left alone on request.

#include "MyTools/SafeArea/SafeAreaUI.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiRect.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ui/UiTestScene.h"

#include <gtest/gtest.h>

namespace {

using Engine::Vec2;

struct Panel {
    Testing::TestWorld Tw;
    Engine::UiRect* Rect = nullptr;

    // A 1080 x 2340 phone with the given safe area, and a panel authored with anchors
    // (0.1, 0.2)..(0.3, 0.4) and offsets of its own, fitted when it wakes.
    explicit Panel(Engine::Rect safeArea, bool ignoreBottom = false) {
        Engine::Canvas& canvas = UiTest::MakeCanvas(Tw.World(), 1080, 2340);
        if (safeArea.Width > 0.0f) {
            Engine::Screen::Of(Tw.World()).SetSafeArea(safeArea);
        }
        auto detached = Engine::World::CreateDetached("Panel");
        Rect = &detached->AddComponent<Engine::UiRect>();
        Rect->SetAnchors({0.1f, 0.2f}, {0.3f, 0.4f});
        Rect->SetSizeDelta({-40.0f, -20.0f});
        Rect->SetAnchoredPosition({5.0f, 7.0f});
        detached->AddComponent<MyTools::SafeArea::SafeAreaUI>().SetIgnoreBottomSafeZone(ignoreBottom);
        Tw->Attach(std::move(detached), &canvas.GetTransform());
    }
};

void ExpectVec(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-6f) << what;
}

TEST(SafeAreaUI, AScreenWithoutInsetsGivesTheWholeScreen) {
    Panel p({});
    ExpectVec(p.Rect->AnchorMin(), {0.0f, 0.0f}, "lower anchor");
    ExpectVec(p.Rect->AnchorMax(), {1.0f, 1.0f}, "upper anchor");
    ExpectVec(p.Rect->SizeDelta(), {-40.0f, -20.0f}, "offsets stay as authored");
}

TEST(SafeAreaUI, ANotchAndAHomeIndicatorMoveTheAnchorsIn) {
    // 88 pixels of notch at the top, 34 of home indicator at the bottom, 20 of rounded corner left.
    Panel p({20.0f, 34.0f, 1060.0f, 2340.0f - 34.0f - 88.0f});
    ExpectVec(p.Rect->AnchorMin(), {20.0f / 1080.0f, 34.0f / 2340.0f}, "lower anchor");
    ExpectVec(p.Rect->AnchorMax(), {1.0f, (2340.0f - 88.0f) / 2340.0f}, "upper anchor");
}

TEST(SafeAreaUI, IgnoringTheBottomKeepsBothLowerComponentsAsAuthored) {
    Panel p({20.0f, 34.0f, 1060.0f, 2340.0f - 34.0f - 88.0f}, /*ignoreBottom=*/true);
    ExpectVec(p.Rect->AnchorMin(), {0.1f, 0.2f}, "the left one included");
    ExpectVec(p.Rect->AnchorMax(), {1.0f, (2340.0f - 88.0f) / 2340.0f}, "the upper corner still follows");
}

TEST(SafeAreaUI, ALaterChangeOfTheSafeAreaDoesNotRefitThePanel) {
    Panel p({0.0f, 34.0f, 1080.0f, 2340.0f - 34.0f});
    Engine::Screen& screen = Engine::Screen::Of(p.Tw.World());
    screen.SetSize(2340, 1080);
    screen.SetSafeArea({88.0f, 0.0f, 2340.0f - 176.0f, 1080.0f});
    p.Tw.Step(3);
    ExpectVec(p.Rect->AnchorMin(), {0.0f, 34.0f / 2340.0f}, "lower anchor as fitted at wake-up");
    ExpectVec(p.Rect->AnchorMax(), {1.0f, 1.0f}, "upper anchor as fitted at wake-up");
}

}  // namespace
