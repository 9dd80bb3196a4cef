// Touches go to the topmost element that takes them; catching groups stop them; a click needs
// the press and the release on the same button.

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ui/UiTestScene.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Engine::PointerPhase;
using Engine::Vec2;
using Engine::Vec3;

// Plays scripted touches into the pointer router and counts the clicks that reach the buttons. Ui
// sets up a world with a canvas at scale 1 and a router that reads its touches from the shared
// Touches object; Frame fills that object and steps the world once, and Tap presses and releases
// over two such frames. Between frames the tests look at HitTest, IsPressed and the button's drawn
// colour and scale. The last test does without Ui and scripts the Input module instead.
struct Ui {
    Testing::TestWorld Tw;
    // Shared with the router, so that what Frame writes here is what the router reads in the next
    // step.
    std::shared_ptr<UiTest::ScriptedTouches> Touches = std::make_shared<UiTest::ScriptedTouches>();
    // Router and Canvas are borrowed: both live in the world that Tw owns.
    Engine::PointerRouter* Router = nullptr;
    Engine::Canvas* Canvas = nullptr;

    Ui() {
        Canvas = &UiTest::MakeCanvas(Tw.World(), 1080, 1920);
        Router = &Tw->AddModule(std::make_unique<Engine::PointerRouter>(Tw.World(), Touches));
    }

    // Builds a button with an image, which shows the pressed tint, and counts its clicks. The
    // handler keeps a reference to the caller's counter, so the counter must still exist whenever
    // the button can be clicked.
    Engine::Button& MakeButton(Engine::SceneObject& parent, const char* name, Vec2 size, Vec2 position,
                               int& clicks) {
        Engine::UiRect& r = UiTest::MakeElement(parent, name, size, position);
        r.GetObject().AddComponent<Engine::UiImage>();
        auto& button = r.GetObject().AddComponent<Engine::Button>();
        button.Click.Subscribe([&clicks] { ++clicks; });
        return button;
    }

    // One frame with these touches (screen pixels; the canvas is at scale 1, centre (540, 960)).
    void Frame(std::vector<Engine::PointerTouch> touches) {
        // Replaces the whole list: a finger missing from it is not reported in this frame.
        Touches->Frame = std::move(touches);
        Tw.Step();
    }
    // Finger 0 goes down and up at one spot in two separate frames, so the router handles the
    // press before it sees the release.
    void Tap(Vec2 at) {
        Frame({{0, at, PointerPhase::Began}});
        Frame({{0, at, PointerPhase::Ended}});
    }
};

TEST(PointerRouting, AClickGoesToTheTopmostButtonOnly) {
    Ui ui;
    int below = 0;
    int above = 0;
    ui.MakeButton(ui.Canvas->GetObject(), "Below", {300, 300}, {0, 0}, below);
    ui.MakeButton(ui.Canvas->GetObject(), "Above", {100, 100}, {0, 0}, above);  // later sibling: on top

    ui.Tap({540, 960});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    // The small button reaches from x = 490 to 590 and the big one from 390 to 690, so 660 hits
    // only the big one.
    ui.Tap({540 + 120, 960});  // outside the small one, inside the big one
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);
    ui.Tap({10, 10});
    // The counters carry over from the taps before, so a sum still at 2 means this tap added
    // nothing.
    EXPECT_EQ(above + below, 2) << "a touch on empty screen clicks nothing";
}

TEST(PointerRouting, ALabelOnAButtonLetsTheButtonTakeTheTouch) {
    Ui ui;
    int clicks = 0;
    Engine::Button& button = ui.MakeButton(ui.Canvas->GetObject(), "Next", {300, 100}, {0, 0}, clicks);
    // The label covers the whole button and, as its child, lies on top of it, so every touch on
    // the button meets the label first.
    Engine::UiRect& label = UiTest::MakeElement(button.GetObject(), "Label", {300, 100});
    label.GetObject().AddComponent<Engine::Text>().SetText("Next");
    ui.Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST(PointerRouting, ACatchingGroupBlocksWhatIsBelowItAndANonCatchingOneLetsThrough) {
    Ui ui;
    int clicks = 0;
    ui.MakeButton(ui.Canvas->GetObject(), "Reload", {200, 200}, {0, 0}, clicks);
    // The loading curtain: a full-screen group over everything, with an image under it.
    Engine::UiRect& curtain = UiTest::MakeElement(ui.Canvas->GetObject(), "Curtain", {0, 0});
    curtain.SetAnchors({0, 0}, {1, 1});
    auto& group = curtain.GetObject().AddComponent<Engine::CanvasGroup>();
    Engine::UiRect& backdrop = UiTest::MakeElement(curtain.GetObject(), "Backdrop", {0, 0});
    backdrop.SetAnchors({0, 0}, {1, 1});
    backdrop.GetObject().AddComponent<Engine::UiImage>();

    ui.Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    // The hit is the image inside the group, not the group's own object.
    EXPECT_EQ(ui.Router->HitTest({540, 960}), &backdrop.GetObject());

    // Only the group's flag changes; the image stays in place and at full opacity, so the flag
    // alone opens the way to the button.
    group.SetCatchesTouches(false);  // the curtain's fade-out lets touches through at once
    ui.Tap({540, 960});
    EXPECT_EQ(clicks, 1);

    group.SetCatchesTouches(true);
    group.SetAlpha(0.0f);  // invisible but still catching: opacity alone does not let touches through
    ui.Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST(PointerRouting, AHigherSortedCanvasIsOnTop) {
    Ui ui;
    int game = 0;
    ui.MakeButton(ui.Canvas->GetObject(), "Game", {200, 200}, {0, 0}, game);
    Engine::SceneObject& overlayObject = ui.Tw->CreateObject("Overlay");
    auto& overlay = overlayObject.AddComponent<Engine::Canvas>();
    overlay.SetSortOrder(10);
    Engine::UiRect& blocker = UiTest::MakeElement(overlayObject, "Blocker", {200, 200});
    // The blocker has a group but no image: the group by itself is enough to stop a touch.
    blocker.GetObject().AddComponent<Engine::CanvasGroup>();
    // 20 against the overlay's 10 puts the game canvas on top, although the overlay was created
    // later.
    ui.Canvas->SetSortOrder(20);
    ui.Tap({540, 960});
    EXPECT_EQ(game, 1);
    ui.Canvas->SetSortOrder(0);
    ui.Tap({540, 960});
    // Still 1: with order 0 against 10 the blocker now lies above the button and takes the tap.
    EXPECT_EQ(game, 1);
}

TEST(PointerRouting, PressAndReleaseMustBothLandOnTheButton) {
    Ui ui;
    int a = 0;
    int b = 0;
    Engine::Button& left = ui.MakeButton(ui.Canvas->GetObject(), "A", {100, 100}, {-200, 0}, a);
    left.SetPressedColor({0.5f, 0.5f, 0.5f, 1.0f});
    ui.MakeButton(ui.Canvas->GetObject(), "B", {100, 100}, {200, 0}, b);
    auto* image = left.GetObject().GetComponent<Engine::UiImage>();

    // The buttons are centred 200 to either side of 540, so A is at x = 340 and B at 740.
    ui.Frame({{0, {340, 960}, PointerPhase::Began}});
    EXPECT_TRUE(left.IsPressed());
    EXPECT_FLOAT_EQ(image->DrawnColor().R, 0.5f) << "pressed tint while held";
    ui.Frame({{0, {740, 960}, PointerPhase::Moved}});
    ui.Frame({{0, {740, 960}, PointerPhase::Ended}});
    // B must not click either: it got the release but never the press.
    EXPECT_EQ(a + b, 0) << "released over another button";
    EXPECT_FALSE(left.IsPressed());
    EXPECT_FLOAT_EQ(image->DrawnColor().R, 1.0f);

    ui.Frame({{0, {340, 960}, PointerPhase::Began}});
    ui.Frame({{0, {340, 960}, PointerPhase::Cancelled}});
    EXPECT_EQ(a, 0) << "a cancelled touch is no click";

    left.SetInteractable(false);
    ui.Tap({340, 960});
    EXPECT_EQ(a, 0);
    // A button that is not interactable still stops the touch, so nothing lying below it would be
    // clicked in its place.
    EXPECT_EQ(ui.Router->HitTest({340, 960}), &left.GetObject()) << "still takes the touch";
}

TEST(PointerRouting, APressedButtonShrinksAndAnEdgePressStillClicks) {
    Ui ui;
    int clicks = 0;
    Engine::Button& button = ui.MakeButton(ui.Canvas->GetObject(), "A", {100, 100}, {-200, 0}, clicks);
    button.SetPressedScale(0.9f);
    Engine::Transform& t = button.GetTransform();
    t.SetLocalScale(Vec3(2.0f, 1.0f, 1.0f));  // a rest scale of its own comes back as it was
    // 96 pixels right of the centre of a 200-wide button: inside at rest, outside while shrunk.
    const Vec2 edge{340 + 96, 960};
    ui.Frame({{0, edge, PointerPhase::Began}});
    // The pressed scale multiplies the rest scale on each axis: 2 * 0.9 = 1.8 and 1 * 0.9 = 0.9.
    // Half the width falls from 100 to 90 pixels, which leaves the finger at 96 outside the drawn
    // button.
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1.8f);
    EXPECT_FLOAT_EQ(t.LocalScale().y, 0.9f);
    ui.Frame({{0, edge, PointerPhase::Ended}});
    EXPECT_EQ(clicks, 1) << "the release is tested against the rest size";
    EXPECT_FLOAT_EQ(t.LocalScale().x, 2.0f);
    EXPECT_FLOAT_EQ(t.LocalScale().y, 1.0f);

    ui.Frame({{0, edge, PointerPhase::Began}});
    // No release follows and no frame is stepped, so the rest scale has to come back as part of
    // being deactivated.
    button.GetObject().SetActive(false);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 2.0f) << "hidden while held: back to its rest size";
}

TEST(PointerRouting, TwoFingersClickTwoButtonsAndAFailingHandlerIsSurvived) {
    Ui ui;
    int a = 0;
    int b = 0;
    Engine::Button& left = ui.MakeButton(ui.Canvas->GetObject(), "A", {100, 100}, {-200, 0}, a);
    ui.MakeButton(ui.Canvas->GetObject(), "B", {100, 100}, {200, 0}, b);
    // Added after the counting handler, so A's click is counted before this one throws.
    left.Click.Subscribe([] { throw std::runtime_error("boom"); });
    ui.Frame({{0, {340, 960}, PointerPhase::Began}, {1, {740, 960}, PointerPhase::Began}});
    // Both releases arrive in one frame with A's first, so B's click shows that the exception did
    // not end the handling of that frame.
    ui.Frame({{0, {340, 960}, PointerPhase::Ended}, {1, {740, 960}, PointerPhase::Ended}});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // The exception is not lost: its message ends up in the log.
    EXPECT_TRUE(ui.Tw.Log().Contains("boom"));
}

// The router the game runs with reads the Input module's touches: a scripted tap on the button
// clicks it once, through the same phases a finger on the screen goes through.
TEST(PointerRoutingFromInput, ATapScriptedIntoInputClicksTheButtonOnce) {
    Testing::TestWorld tw;
    Engine::Canvas& canvas = UiTest::MakeCanvas(tw.World(), 540, 960);  // scale 0.5
    Engine::Input& input = Engine::Input::Of(tw.World());
    Engine::PointerRouter& router = Engine::PointerRouter::InstallForInput(tw.World());
    Engine::UiRect& r = UiTest::MakeElement(canvas.GetObject(), "Play", {400, 200});  // (170,430)..(370,530)
    r.GetObject().AddComponent<Engine::UiImage>();
    int clicks = 0;
    r.GetObject().AddComponent<Engine::Button>().Click.Subscribe([&clicks] { ++clicks; });

    // Touches are scripted by frame number, and the earliest frame still to come is the current
    // count plus one.
    const std::uint64_t next = tw->GetTime().FrameCount() + 1;
    input.ScriptTap(next, {200, 500});
    // x = 100 is left of the button's edge at 170. Starting three frames later keeps this tap
    // apart from the first one.
    input.ScriptTap(next + 3, {100, 500});  // beside the button
    // Six steps run through both taps, so the one click must come from the first.
    tw.Step(6);
    EXPECT_EQ(clicks, 1);

    // A press without a release keeps finger 0 down, which IsFingerOverUi needs below.
    input.ScriptPress(tw->GetTime().FrameCount() + 1, {200, 500});
    tw.Step();
    EXPECT_TRUE(router.IsFingerOverUi(0));
    // The frame count is read again, as the step above has moved it on.
    input.ScriptCancel(tw->GetTime().FrameCount() + 1);  // focus lost: no click
    tw.Step(2);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
