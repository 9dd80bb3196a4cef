// Routines that span frames: first step at once, waits, nesting, stopping, death with the host.

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Steps a test world frame by frame and checks in which frame a coroutine runs. The tests share
// one pattern: a Host component on a new object starts a routine, tw.Step advances whole frames,
// and a vector or counter that the routine writes to shows how far it got. StartRoutine runs the
// body up to its first wait before it returns, so the first entry is there before a frame has
// passed. RunningCount and IsRunning then show whether the world still holds the routine.
class Host final : public Engine::Component {};

// The closing -1 tells a routine that ran to its end from one that was stopped. The coroutine
// keeps only a reference to out, so the vector must exist whenever the routine is resumed.
Engine::Routine CountFrames(std::vector<int>& out, int steps) {
    for (int i = 0; i < steps; ++i) {
        out.push_back(i);
        co_await Engine::NextFrame();
    }
    out.push_back(-1);
}

TEST(Routine, FirstStepRunsInsideStartThenOnePerFrame) {
    Testing::TestWorld tw;
    Host& host = tw->CreateObject("H").AddComponent<Host>();
    std::vector<int> steps;
    Engine::RoutineHandle h = host.StartRoutine(CountFrames(steps, 3));
    EXPECT_EQ(steps, (std::vector<int>{0}));
    EXPECT_TRUE(tw->Routines().IsRunning(h));
    tw.Step();
    EXPECT_EQ(steps, (std::vector<int>{0, 1}));
    // The first of these frames writes 2, the second resumes past the last wait and writes -1.
    tw.Step(2);
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, -1}));
    EXPECT_FALSE(tw->Routines().IsRunning(h));
}

TEST(Routine, StartedDuringTheMainThreadPhaseWaitsForTheNextFrame) {
    Testing::TestWorld tw;
    Host& host = tw->CreateObject("H").AddComponent<Host>();
    std::vector<int> steps;
    tw->AddPhaseCallback(Engine::FramePhase::MainThread, [&] {
        // The callback runs in each frame, so this check keeps it from starting a second routine.
        if (steps.empty()) {
            host.StartRoutine(CountFrames(steps, 5));
        }
    });
    tw.Step();
    // Had the new routine also been resumed in the frame that started it, 1 would already be here.
    EXPECT_EQ(steps, (std::vector<int>{0}));
    tw.Step();
    EXPECT_EQ(steps, (std::vector<int>{0, 1}));
}

TEST(Routine, StopPreventsFurtherSteps) {
    Testing::TestWorld tw;
    Host& host = tw->CreateObject("H").AddComponent<Host>();
    std::vector<int> steps;
    Engine::RoutineHandle h = host.StartRoutine(CountFrames(steps, 10));
    tw.Step();
    host.StopRoutine(h);
    tw.Step(3);
    EXPECT_EQ(steps, (std::vector<int>{0, 1}));
}

TEST(Routine, StoppingItselfFromInsideEndsAtOnce) {
    Testing::TestWorld tw;
    Host& host = tw->CreateObject("H").AddComponent<Host>();
    int after = 0;
    // Declared ahead of the lambda that captures it, and filled only when StartRoutine returns.
    // The body's first wait puts the read of it one frame later, when the handle is set.
    Engine::RoutineHandle self;
    auto routine = [&]() -> Engine::Routine {
        co_await Engine::NextFrame();
        host.StopRoutine(self);
        co_await Engine::NextFrame();
        ++after;
    };
    // The lambda is a named local because its captures live in the lambda object, not in the
    // coroutine, which still reads them in later frames.
    self = host.StartRoutine(routine());
    tw.Step(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(tw->Routines().RunningCount(), 0u);
}

TEST(Routine, DiesWithItsHost) {
    Testing::TestWorld tw;
    Engine::SceneObject& o = tw->CreateObject("H");
    Host& host = o.AddComponent<Host>();
    std::vector<int> steps;
    host.StartRoutine(CountFrames(steps, 10));
    tw->Destroy(o);
    tw.Step(3);
    EXPECT_EQ(steps, (std::vector<int>{0, 1})) << "one more step in the frame of the destroy, then none";
    EXPECT_EQ(tw->Routines().RunningCount(), 0u);
}

struct WaitCase {
    const char* Name;
    bool Realtime;
    float TimeScale;
    int FramesUntilDone;  // at 0.25 s per frame, a 1 s wait; -1: never
};

class RoutineWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaits, ScaledWaitsFollowTheTimeScaleRealWaitsDoNot) {
    const WaitCase& c = GetParam();
    Testing::TestWorld tw(0.25f);
    tw->GetTime().SetTimeScale(c.TimeScale);
    Host& host = tw->CreateObject("H").AddComponent<Host>();
    bool done = false;
    auto wait = [&]() -> Engine::Routine {
        if (c.Realtime) {
            co_await Engine::WaitRealSeconds{1.0f};
        } else {
            co_await Engine::WaitSeconds{1.0f};
        }
        done = true;
    };
    host.StartRoutine(wait());
    int frames = 0;
    // The limit ends the case that never finishes; it has to stay above 8, the longest wait that
    // does finish.
    while (!done && frames < 20) {
        tw.Step();
        ++frames;
    }
    EXPECT_EQ(done ? frames : -1, c.FramesUntilDone);
}

// A frame adds 0.25 s times the scale: at 1 the wait takes 1 / 0.25 = 4 frames, at 0.5 it takes 1
// / 0.125 = 8, and at 0 no scaled time passes.
INSTANTIATE_TEST_SUITE_P(Cases, RoutineWaits,
                         ::testing::Values(WaitCase{"ScaledAtOne", false, 1.0f, 4},
                                           WaitCase{"ScaledAtHalf", false, 0.5f, 8},
                                           WaitCase{"ScaledAtZero", false, 0.0f, -1},
                                           WaitCase{"RealAtZero", true, 0.0f, 4},
                                           WaitCase{"RealAtOne", true, 1.0f, 4}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Routine, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    Testing::TestWorld tw;
    Host& host = tw->CreateObject("H").AddComponent<Host>();
    std::vector<int> steps;
    auto parent = [&]() -> Engine::Routine {
        steps.push_back(100);
        // The nested routine takes its first step within the same StartRoutine call, so 0 follows
        // 100 with no frame between them.
        co_await CountFrames(steps, 2);
        steps.push_back(200);
    };
    Engine::RoutineHandle h = host.StartRoutine(parent());
    EXPECT_EQ(steps, (std::vector<int>{100, 0}));
    // The nested routine needs two frames for 1 and -1. The third leaves it open whether 200 comes
    // in the frame of the -1 or in the next.
    tw.Step(3);
    EXPECT_EQ(steps, (std::vector<int>{100, 0, 1, -1, 200}));
    EXPECT_FALSE(tw->Routines().IsRunning(h));
}

TEST(Routine, StoppingTheParentStopsItsNestedRoutine) {
    Testing::TestWorld tw;
    Host& host = tw->CreateObject("H").AddComponent<Host>();
    std::vector<int> steps;
    auto parent = [&]() -> Engine::Routine { co_await CountFrames(steps, 10); };
    Engine::RoutineHandle h = host.StartRoutine(parent());
    tw.Step();
    host.StopRoutine(h);
    tw.Step(3);
    EXPECT_EQ(steps, (std::vector<int>{0, 1}));
    EXPECT_EQ(tw->Routines().RunningCount(), 0u);
}

TEST(Routine, AnExceptionEndsOnlyThatRoutineAndIsLogged) {
    Testing::TestWorld tw;
    Host& host = tw->CreateObject("Curtain").AddComponent<Host>();
    std::vector<int> steps;
    auto bad = []() -> Engine::Routine {
        // The wait moves the throw out of StartRoutine and into the frame loop, where the log has
        // to catch it.
        co_await Engine::NextFrame();
        throw std::runtime_error("no overlay set");
    };
    host.StartRoutine(bad());
    // Started after the failing routine, to show that the ones behind it are still resumed in that
    // frame.
    host.StartRoutine(CountFrames(steps, 3));
    tw.Step(3);
    EXPECT_TRUE(tw.Log().Contains("'Curtain': no overlay set"));
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, -1}));
}

}  // namespace

namespace {

TEST(Routine, ARoutineThatEndsInItsFirstStepLeavesNoHandle) {
    Testing::TestWorld tw;
    Host& host = tw->CreateObject("H").AddComponent<Host>();
    int ran = 0;
    auto once = [&]() -> Engine::Routine {
        ++ran;
        co_return;
    };
    const Engine::RoutineHandle h = host.StartRoutine(once());
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(h);
    EXPECT_EQ(tw->Routines().RunningCount(), 0u);
}

}  // namespace
