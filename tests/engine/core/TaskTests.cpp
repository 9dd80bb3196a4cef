// Engine::Task: continuation in the same frame when the awaited work is done, in a later frame
// when it is not; fire-and-forget failures are logged; a task tied to an owner stops with it.

#include "engine/core/Cancelled.h"
#include "engine/core/Completion.h"
#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

Engine::Task<int> Ready(int v) {
    co_return v;
}

Engine::Task<int> Waiting(Engine::Completion<int> c) {
    co_return co_await c;
}

// Free functions rather than lambdas: a coroutine lambda's captures die with the lambda object,
// and these tasks outlive the scope that started them.
Engine::Task<void> FailAfter(Engine::Completion<int> c) {
    co_await c;
    throw std::runtime_error("template has no controller");
}

Engine::Task<void> StoreWhenDone(Engine::Completion<int> c, int* out) {
    *out = co_await c;
}

// Counts its steps: one before the nested await, one in the nested task after its own await, one
// at the end. Nothing but the first may run once the owner is gone.
Engine::Task<void> CountAfter(Engine::Completion<int> c, int* steps) {
    co_await c;
    ++*steps;
}
Engine::Task<void> OwnedSteps(const Engine::Trackable& owner, Engine::Completion<int> c, int* steps) {
    co_await Engine::OwnedBy(owner);
    ++*steps;
    co_await CountAfter(c, steps);
    ++*steps;
}

class Owner final : public Engine::Component {};

bool EndedCancelled(Engine::Task<void>& t) {
    try {
        t.Result();
    } catch (const Engine::Cancelled&) {
        return true;
    }
    return false;
}

TEST(Task, AwaitingAFinishedTaskContinuesAtOnce) {
    Testing::TestWorld tw;
    std::uint64_t frameAtResume = 0;
    auto outer = [&]() -> Engine::Task<int> {
        const int v = co_await Ready(41);
        frameAtResume = tw->GetTime().FrameCount();
        co_return v + 1;
    };
    Engine::Task<int> t = outer();
    ASSERT_TRUE(t.IsDone()) << "nothing unfinished was awaited, so the task ran to its end inside the call";
    EXPECT_EQ(t.Result(), 42);
    EXPECT_EQ(frameAtResume, tw->GetTime().FrameCount());
}

TEST(Task, AnUnfinishedAwaitResumesInTheFrameItCompletes) {
    Testing::TestWorld tw;
    Engine::Completion<int> load;
    std::uint64_t resumedIn = 0;
    auto outer = [&]() -> Engine::Task<int> {
        const int v = co_await Waiting(load);
        resumedIn = tw->GetTime().FrameCount();
        co_return v;
    };
    Engine::Task<int> t = outer();
    EXPECT_FALSE(t.IsDone());
    // A worker finishes the load and hands the result to the main thread.
    std::thread worker([&] { tw->MainThread().Post([&] { load.SetResult(9); }); });
    worker.join();
    EXPECT_FALSE(t.IsDone()) << "completion is delivered by the frame loop, not by the worker";
    tw.Step();
    ASSERT_TRUE(t.IsDone());
    EXPECT_EQ(t.Result(), 9);
    EXPECT_EQ(resumedIn, 1u);
}

TEST(Task, FireAndForgetLogsItsExceptionAndTheNextFrameRuns) {
    Testing::TestWorld tw;
    Engine::Completion<int> load;
    int frames = 0;
    tw->AddPhaseCallback(Engine::FramePhase::Update, [&] { ++frames; });
    FailAfter(load).Detach();
    tw->MainThread().Post([&] { load.SetResult(1); });
    tw.Step(2);
    EXPECT_TRUE(tw.Log().Contains("template has no controller"));
    EXPECT_EQ(frames, 2);
}

TEST(Task, ErrorsReachTheAwaiter) {
    Engine::Completion<int> load;
    load.SetError(std::make_exception_ptr(std::runtime_error("missing file")));
    std::string caught;
    auto outer = [&]() -> Engine::Task<void> {
        try {
            co_await Waiting(load);
        } catch (const std::exception& e) {
            caught = e.what();
        }
    };
    Engine::Task<void> t = outer();
    EXPECT_TRUE(t.IsDone());
    EXPECT_EQ(caught, "missing file");
}

TEST(Task, DroppingAnUnfinishedTaskKeepsItRunning) {
    Engine::Completion<int> load;
    int seen = 0;
    {
        Engine::Task<void> t = StoreWhenDone(load, &seen);
        EXPECT_FALSE(t.IsDone());
    }
    load.SetResult(5);
    EXPECT_EQ(seen, 5);
}

TEST(OwnedTask, RunsToItsEndWhileItsOwnerLives) {
    Engine::Lifetime owner;
    Engine::Completion<int> load;
    int steps = 0;
    Engine::Task<void> t = OwnedSteps(owner, load, &steps);
    load.SetResult(1);
    ASSERT_TRUE(t.IsDone());
    EXPECT_FALSE(t.HasError());
    EXPECT_EQ(steps, 3);
}

TEST(OwnedTask, APlainObjectsLifetimeEndsItsTaskAtTheNextAwait) {
    auto owner = std::make_unique<Engine::Lifetime>();
    Engine::Completion<int> load;
    int steps = 0;
    Engine::Task<void> t = OwnedSteps(*owner, load, &steps);
    owner.reset();
    load.SetResult(1);
    ASSERT_TRUE(t.IsDone());
    EXPECT_EQ(steps, 1) << "neither the nested task nor the owner's task went on past its await";
    EXPECT_TRUE(EndedCancelled(t));
}

TEST(OwnedTask, ADestroyedComponentEndsItsFireAndForgetTaskQuietly) {
    Testing::TestWorld tw;
    Engine::Component& owner = tw->CreateObject("Owner").AddComponent<Owner>();
    Engine::Completion<int> load;
    int steps = 0;
    OwnedSteps(owner, load, &steps).Detach();
    tw->Destroy(owner.GetObject());
    tw.Step();
    load.SetResult(1);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(tw.Log().Contains("error:")) << "a task whose owner went away has failed at nothing";
}

}  // namespace
