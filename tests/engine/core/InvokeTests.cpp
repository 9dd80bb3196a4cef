// Timed invocation of a component's registered method by name.

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Lets a component's methods record their name and the world time, and checks which delayed calls
// arrive and when, in a world stepped by hand. Each test registers the type before it adds the
// component, because Invoke looks for the method under the names that DescribeType lists. The
// pending count then shows that nothing stays queued.
class Bursts final : public Engine::Component {
public:
    std::vector<std::pair<std::string, double>> Calls;
    void First() { Calls.emplace_back("First", GetWorld().GetTime().TimeSinceStart()); }
    void Second() { Calls.emplace_back("Second", GetWorld().GetTime().TimeSinceStart()); }
    static void DescribeType(Engine::ComponentType<Bursts>& type) {
        type.Invokable("First", &Bursts::First).Invokable("Second", &Bursts::Second);
    }
};

TEST(Invoke, CallsRegisteredMethodsWhenTheirDelayIsUp) {
    Testing::TestWorld tw(0.25f);
    tw->Components().Register<Bursts>("Bursts");
    Bursts& b = tw->CreateObject("Confetti").AddComponent<Bursts>();
    // Queued against due order: at 0.25 s a frame, 0.3 s is up in frame 2 (0.5 s) and 0.6 s in
    // frame 3 (0.75 s).
    b.Invoke("Second", 0.6f);
    b.Invoke("First", 0.3f);
    tw.Step();
    EXPECT_TRUE(b.Calls.empty());
    tw.Step();
    ASSERT_EQ(b.Calls.size(), 1u);
    EXPECT_EQ(b.Calls[0].first, "First");
    tw.Step();
    ASSERT_EQ(b.Calls.size(), 2u);
    EXPECT_EQ(b.Calls[1].first, "Second");
    EXPECT_EQ(tw->Invokes().PendingCount(), 0u);
}

TEST(Invoke, AnUnknownMethodIsAnErrorThatNamesIt) {
    Testing::TestWorld tw;
    tw->Components().Register<Bursts>("Bursts");
    Bursts& b = tw->CreateObject("Confetti").AddComponent<Bursts>();
    b.Invoke("Third", 0.1f);
    EXPECT_TRUE(tw.Log().Contains("Third", "Bursts has no invokable method"));
    EXPECT_EQ(tw->Invokes().PendingCount(), 0u);
}

TEST(Invoke, PendingCallsDieWithTheComponent) {
    Testing::TestWorld tw(0.1f);
    tw->Components().Register<Bursts>("Bursts");
    Engine::SceneObject& o = tw->CreateObject("Confetti");
    o.AddComponent<Bursts>().Invoke("First", 0.5f);
    tw->Destroy(o);
    // Ten frames of 0.1 s go well past the 0.5 s delay, so a call that outlived its component
    // would have come due.
    tw.Step(10);
    EXPECT_EQ(tw->Invokes().PendingCount(), 0u);
}

}  // namespace
