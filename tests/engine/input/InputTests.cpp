// Touch phases frame by frame, from scripts, from direct pointer events and from synthetic SDL
// finger and mouse events.

#include "engine/input/Input.h"
#include "engine/input/SdlInputTranslator.h"
#include "tests/support/TestWorld.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;

// This frame's touches as "finger:Phase" in index order, e.g. "0:Began 1:Moved".
std::string Describe(const Input& input) {
    std::string out;
    for (int i = 0; i < input.TouchCount(); ++i) {
        const Touch& t = input.GetTouch(i);
        // Checked on each call, so every test that describes its touches also verifies that a
        // touch knows its own place in the list.
        EXPECT_EQ(t.Index, i);
        if (!out.empty()) {
            out.push_back(' ');
        }
        out.append(std::to_string(t.FingerId)).append(":").append(ToString(t.Phase));
    }
    return out;
}

// Gives one entry per frame, with an empty string for a frame without touches. In a fresh world
// the first entry is frame 1, which is how the scripts count.
std::vector<std::string> StepAndDescribe(Testing::TestWorld& tw, int frames) {
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
        tw.Step();
        seen.push_back(Describe(Input::Of(tw.World())));
    }
    return seen;
}

// One scripted sequence and what each frame should show. Script is a plain function pointer, which
// a lambda without captures converts to. The length of Frames also sets how many frames run, so a
// trailing "" checks that the touch is gone.
struct PhaseCase {
    const char* Name;
    void (*Script)(Input&);
    std::vector<std::string> Frames;  // from frame 1
};

const PhaseCase PhaseCases[] = {
    {"TapHeldStill",
     [](Input& in) {
         in.ScriptPress(1, {10, 10});
         // Frames 2 and 3 have no event, so the held finger is Stationary until its release in
         // frame 4. Ended lasts one frame.
         in.ScriptRelease(4, {10, 10});
     },
     {"0:Began", "0:Stationary", "0:Stationary", "0:Ended", ""}},
    {"Drag",
     [](Input& in) {
         in.ScriptPress(1, {10, 10});
         in.ScriptMove(2, {20, 10});
         in.ScriptMove(3, {20, 10});  // to where it already is: not a move
         // The release is also at a new place, but a touch shows one phase a frame and Ended wins
         // over Moved.
         in.ScriptRelease(4, {30, 10});
     },
     {"0:Began", "0:Moved", "0:Stationary", "0:Ended", ""}},
    {"Cancelled",
     [](Input& in) {
         in.ScriptPress(1, {10, 10});
         in.ScriptCancel(2);
     },
     {"0:Began", "0:Cancelled", ""}},
    {"DownAndUpInOneFrameKeepsBothPhases",
     [](Input& in) {
         in.ScriptPress(1, {10, 10});
         // A touch cannot show two phases in one frame, so the release waits for frame 2.
         // Otherwise a quick tap would lose its Began or its Ended.
         in.ScriptRelease(1, {10, 10});
     },
     {"0:Began", "0:Ended", ""}},
    {"UpAndDownAgainInOneFrame",
     [](Input& in) {
         in.ScriptPress(1, {10, 10});
         in.ScriptRelease(2, {10, 10});
         // Frame 2 shows the Ended of the first press, so this press waits and begins in frame 3.
         in.ScriptPress(2, {50, 50});
     },
     {"0:Began", "0:Ended", "0:Began", "0:Stationary"}},
    {"TwoFingersKeepTheOrderTheyWentDownIn",
     [](Input& in) {
         // The last argument is the finger id, 0 when left out. Finger 3 went down first and stays
         // ahead of finger 1, so the list is not sorted by id.
         in.ScriptPress(1, {10, 10}, 3);
         in.ScriptPress(2, {90, 90}, 1);
         in.ScriptRelease(3, {10, 10}, 3);
         in.ScriptMove(4, {95, 90}, 1);
     },
     {"3:Began", "3:Stationary 1:Began", "3:Ended 1:Stationary", "1:Moved"}},
    {"ReleaseOfAFingerNeverDownIsIgnored",
     [](Input& in) {
         // No press came before it, so no touch may appear, not even one that ends.
         in.ScriptRelease(1, {10, 10}, 7);
     },
     {"", ""}},
};

class TouchPhases : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(TouchPhases, FollowTheFrameRules) {
    Testing::TestWorld tw;
    GetParam().Script(Input::Of(tw.World()));
    // The whole script is queued before the first step; comparing complete lists then shows every
    // frame in a failure message.
    EXPECT_EQ(StepAndDescribe(tw, static_cast<int>(GetParam().Frames.size())), GetParam().Frames);
}

// The case names become part of the test names, so GoogleTest needs them unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, TouchPhases, ::testing::ValuesIn(PhaseCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Input, PositionsAndDeltasFollowTheFinger) {
    Testing::TestWorld tw;
    Input& input = Input::Of(tw.World());
    input.PointerDown(0, {100, 200});
    tw.Step();
    EXPECT_EQ(input.GetTouch(0).Position, Vec2(100, 200));
    EXPECT_EQ(input.GetTouch(0).DeltaPosition, Vec2(0, 0));
    input.PointerMove(0, {110, 190});
    input.PointerMove(0, {130, 180});  // several moves in a frame add up
    tw.Step();
    EXPECT_EQ(input.GetTouch(0).Position, Vec2(130, 180));
    // The delta spans the whole frame, from (100, 200) to (130, 180), not the last move's (20,
    // -10).
    EXPECT_EQ(input.GetTouch(0).DeltaPosition, Vec2(30, -20));
    // With no new event the finger stays where it is and the delta must fall back to zero rather
    // than repeat.
    tw.Step();
    EXPECT_EQ(input.GetTouch(0).DeltaPosition, Vec2(0, 0));
    ASSERT_NE(input.FindTouch(0), nullptr);
    // FindTouch looks up by finger id, not by index, and gives null for a finger that is not down.
    EXPECT_EQ(input.FindTouch(5), nullptr);
}

TEST(Input, ScriptedTapOnAPastFrameStillArrivesAndResetDropsEverything) {
    Testing::TestWorld tw;
    Input& input = Input::Of(tw.World());
    tw.Step(3);
    input.ScriptTap(1, {5, 5});  // frame 1 has gone: the press comes at the next frame
    // The release keeps its distance too: it arrives a frame after the late press, not together
    // with it.
    EXPECT_EQ(StepAndDescribe(tw, 3), (std::vector<std::string>{"0:Began", "0:Ended", ""}));
    EXPECT_EQ(input.ScriptedEventCount(), 0u);

    input.PointerDown(2, {1, 1});
    tw.Step();
    // Leaves a move waiting while the finger is down, so Reset has both a live touch and a queued
    // event to drop. No Cancelled phase follows.
    input.PointerMove(2, {3, 3});
    input.Reset();
    tw.Step();
    EXPECT_EQ(input.TouchCount(), 0);
}

// Synthetic SDL events: no display needed.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    // SDL_Event is a union, so it is zeroed first and then just the members for this event type
    // are filled in. SDL gives finger positions as fractions of the window, with y growing
    // downwards.
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The last argument is SDL's mouse id. SDL_TOUCH_MOUSEID there marks a mouse event that SDL made
// from a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

TEST(SdlInput, FingersBecomeTouchesInPixelsFromTheLowerLeft) {
    Testing::TestWorld tw;
    Input& input = Input::Of(tw.World());
    SdlInputTranslator sdl;
    // Window and drawable have the same size, so fractions scale by 540 and 960 with no extra
    // factor.
    sdl.SetWindowSize(540, 960, 540, 960);
    EXPECT_TRUE(sdl.Translate(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f), input));
    EXPECT_TRUE(sdl.Translate(Finger(SDL_FINGERDOWN, 12, 0.5f, 0.5f), input));
    tw.Step();
    EXPECT_EQ(Describe(input), "0:Began 1:Began") << "SDL's finger ids map to the smallest free ones";
    // x is 0.25 * 540 = 135. y is flipped to count from the bottom: (1 - 0.75) * 960 = 240.
    EXPECT_EQ(input.GetTouch(0).Position, Vec2(135, 240));

    sdl.Translate(Finger(SDL_FINGERMOTION, 77, 0.3f, 0.75f), input);
    sdl.Translate(Finger(SDL_FINGERUP, 12, 0.5f, 0.5f), input);
    tw.Step();
    EXPECT_EQ(Describe(input), "0:Moved 1:Ended");
    // A move of 0.05 of the width: 0.05 * 540 = 27 pixels.
    EXPECT_NEAR(input.GetTouch(0).DeltaPosition.x, 27.0f, 1e-3f);

    sdl.Translate(Finger(SDL_FINGERDOWN, 99, 0.1f, 0.1f), input);  // takes the freed id 1
    sdl.Translate(Finger(SDL_FINGERUP, 77, 0.3f, 0.75f), input);
    tw.Step();
    EXPECT_EQ(Describe(input), "0:Ended 1:Began");
    tw.Step();
    EXPECT_EQ(Describe(input), "1:Stationary");

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    // The return value tells the caller whether the event was input for touches; a key press is
    // not.
    EXPECT_FALSE(sdl.Translate(key, input));
}

TEST(SdlInput, LeftMouseButtonIsFingerZeroScaledToDrawablePixels) {
    Testing::TestWorld tw;
    Input& input = Input::Of(tw.World());
    SdlInputTranslator sdl;
    sdl.SetWindowSize(270, 480, 540, 960);      // a high-DPI window: two pixels a point
    sdl.Translate(MouseMotion(10, 10), input);  // no button: not a touch
    sdl.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10), input);
    // Must be ignored, or one finger on a touch screen would count twice: once as a finger and
    // once as the mouse.
    sdl.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID), input);
    tw.Step();
    EXPECT_EQ(input.TouchCount(), 0) << "motion without a button, other buttons and touch-made mouse events";

    sdl.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 40), input);
    tw.Step();
    EXPECT_EQ(Describe(input), "0:Began");
    // Points are doubled to (200, 80), then y is flipped within the drawable's 960 pixels.
    EXPECT_EQ(input.GetTouch(0).Position, Vec2(200, 960 - 80));
    sdl.Translate(MouseMotion(110, 40), input);
    tw.Step();
    EXPECT_EQ(Describe(input), "0:Moved");
    sdl.Translate(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 110, 40), input);
    tw.Step();
    EXPECT_EQ(Describe(input), "0:Ended");
    EXPECT_EQ(input.GetTouch(0).Position, Vec2(220, 880));
}

TEST(SdlInput, LosingFocusCancelsEveryFinger) {
    Testing::TestWorld tw;
    Input& input = Input::Of(tw.World());
    SdlInputTranslator sdl;
    // The mouse button takes finger 0, so the SDL finger below gets 1, the next free id. No window
    // size is set, as phases are all that is checked.
    sdl.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1), input);
    sdl.Translate(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), input);
    tw.Step();
    // Both touches end as Cancelled in the next frame, and the translator lets go of its fingers.
    sdl.CancelAll(input);
    tw.Step();
    EXPECT_EQ(Describe(input), "0:Cancelled 1:Cancelled");
    sdl.Translate(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f), input);  // its late release changes nothing
    tw.Step();
    EXPECT_EQ(input.TouchCount(), 0);
}

}  // namespace
