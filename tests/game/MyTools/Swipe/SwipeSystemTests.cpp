// Swipes: one event per touch once the first finger has gone more than 100 pixels sideways, a
// drag to the right raising OnSwipeLeft; only an ended touch lets the next one swipe.

#include "MyTools/Swipe/SwipeSystem.h"
#include "engine/input/Input.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::Vec2;

// Feeds scripted pointer events to a SwipeSystem and compares the swipes it raises with a string
// of letters. In Play the events of a frame are queued on the Input, a world step lets them take
// effect, and only then does Update look at the touches; the order matters, since Update would
// otherwise see the frame before. The second test makes the same calls by hand, so that it can
// look at IsSwipe between frames and call Update from inside a callback.
enum class Op { Down, Move, Up, Cancel, Hold };

// One frame of pointer events; each applies at the next frame's input phase.
struct Event {
    Op Do;
    Vec2 At{0.0f};
    int Finger = 0;
};
using Frame = std::vector<Event>;

// "L" for OnSwipeLeft and "R" for OnSwipeRight, in the order they were raised.
std::string Play(const std::vector<Frame>& frames) {
    // The system is built on this world's input, so the world is declared first and destroyed
    // last.
    Testing::TestWorld tw;
    Engine::Input& input = Engine::Input::Of(tw.World());
    MyTools::Swipe::SwipeSystem swipes(input);
    std::string raised;
    swipes.OnSwipeLeft.Subscribe([&] { raised += 'L'; });
    swipes.OnSwipeRight.Subscribe([&] { raised += 'R'; });
    for (const Frame& frame : frames) {
        for (const Event& e : frame) {
            switch (e.Do) {
                case Op::Down:
                    input.PointerDown(e.Finger, e.At);
                    break;
                case Op::Move:
                    input.PointerMove(e.Finger, e.At);
                    break;
                case Op::Up:
                    input.PointerUp(e.Finger, e.At);
                    break;
                case Op::Cancel:
                    input.PointerCancel(e.Finger);
                    break;
                case Op::Hold:
                    // Hold sends nothing, which makes a frame that has an entry but no pointer
                    // event.
                    break;
            }
        }
        tw.Step();
        swipes.Update();
    }
    // One more frame after the script, so that anything raised late, once the last event has been
    // handled, would still appear in the string.
    tw.Step();
    swipes.Update();
    return raised;
}

Frame Down(float x, float y = 500, int finger = 0) {
    return {{Op::Down, {x, y}, finger}};
}
Frame Move(float x, float y = 500, int finger = 0) {
    return {{Op::Move, {x, y}, finger}};
}
Frame Up(float x, float y = 500, int finger = 0) {
    return {{Op::Up, {x, y}, finger}};
}
Frame Cancel(int finger = 0) {
    return {{Op::Cancel, {}, finger}};
}

TEST(SwipeSystem, RaisesOneEventPerTouchPastOneHundredPixels) {
    struct Case {
        const char* Name;
        std::vector<Frame> Frames;
        std::string Raised;
    };
    // The distance runs from where the touch began, not from the frame before: 200 to 250 to 301
    // is 101 in all and raises "L", though no single move passes 51. In the long drag to the left,
    // 500 to 400 is exactly 100 and silent, 300 raises "R", and the way back to 800 adds nothing.
    // With two fingers, the second goes far both ways unheard, and the first raises "R" by going
    // from 200 to 50.
    const Case cases[] = {
        {"exactly 100 to the right", {Down(200), Move(300), Up(300)}, ""},
        {"100.5 to the right", {Down(200), Move(300.5f), Up(300.5f)}, "L"},
        {"100.5 to the left", {Down(400), Move(299.5f), Up(299.5f)}, "R"},
        {"300 to the left over frames, then back",
         {Down(500), Move(400), Move(300), Move(200), Move(350), Move(500), Move(800), Up(800)},
         "R"},
        {"mostly vertical", {Down(200, 100), Move(225, 350), Move(250, 600), Up(250, 600)}, ""},
        {"lifted and swiped again", {Down(200), Move(400), Up(400), Down(400), Move(100), Up(100)}, "LR"},
        {"swiping on after an event raises nothing", {Down(200), Move(400), Move(600), Move(0), Up(0)}, "L"},
        {"cancelled after an event: the next touch raises nothing until it ends",
         {Down(200), Move(400), Cancel(), Down(200), Move(400), Up(400), Down(400), Move(100), Up(100)},
         "LR"},
        {"cancelled before an event: the next touch swipes",
         {Down(200), Move(250), Cancel(), Down(200), Move(400)},
         "L"},
        {"only the first finger is looked at",
         {Down(200, 500, 0), Down(200, 800, 1), Move(600, 800, 1), Move(0, 800, 1), Move(50, 500, 0)},
         "R"},
        {"frames without touches or movement change nothing",
         {Frame{}, Down(200), Move(250), Frame{{Op::Hold}}, Move(301), Up(301)},
         "L"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Play(c.Frames), c.Raised);
    }
}

TEST(SwipeSystem, TheFlagIsSetBeforeTheCallbacksRunAndWithoutSubscribers) {
    Testing::TestWorld tw;
    Engine::Input& input = Engine::Input::Of(tw.World());
    MyTools::Swipe::SwipeSystem swipes(input);
    EXPECT_EQ(swipes.MinSwipeDistX(), 100.0f);
    input.PointerDown(0, {100, 100});
    tw.Step();
    swipes.Update();
    input.PointerMove(0, {300, 100});
    tw.Step();
    swipes.Update();
    EXPECT_TRUE(swipes.IsSwipe()) << "set with nobody listening";
    int raised = 0;
    swipes.OnSwipeRight.Subscribe([&] {
        ++raised;
        // This works only if the flag is set before the callbacks run. Set afterwards, the inner
        // Update would find the same drag unreported and raise it again, without end.
        swipes.Update();  // a callback looking again raises nothing more
    });
    // Ending the touch clears the flag, so the next drag, from 300 to 100, can raise its own
    // event.
    input.PointerUp(0, {300, 100});
    tw.Step();
    swipes.Update();
    EXPECT_FALSE(swipes.IsSwipe());
    input.PointerDown(0, {300, 100});
    tw.Step();
    swipes.Update();
    input.PointerMove(0, {100, 100});
    tw.Step();
    swipes.Update();
    EXPECT_EQ(raised, 1);
}

}  // namespace
