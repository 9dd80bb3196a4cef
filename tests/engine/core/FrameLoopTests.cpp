// Phase order, fixed physics steps, time, and the shared random source.

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Out has to be set before the first frame, since the hooks write through it unchecked. Setting it
// after AddComponent is early enough because Awake and OnEnable are not overridden here.
class Marker final : public Engine::Component {
public:
    std::vector<std::string>* Out = nullptr;
    void Start() override { Out->push_back("Start"); }
    void Update() override { Out->push_back("Update"); }
    void LateUpdate() override { Out->push_back("LateUpdate"); }
};

TEST(FrameLoop, PhasesRunInTheirOrder) {
    // A frame exactly one fixed step long, so FixedStep appears once in the expected order.
    Testing::TestWorld tw(Engine::Time::FixedDeltaTime);
    std::vector<std::string> order;
    using P = Engine::FramePhase;
    // Registered in the reverse of the order they run in, so the expected result can come only
    // from the phases and not from the order of registration.
    for (auto [phase, name] : std::vector<std::pair<P, std::string>>{{P::EndOfFrame, "EndOfFrame"},
                                                                     {P::Render, "Render"},
                                                                     {P::Animation, "Animation"},
                                                                     {P::Tweens, "Tweens"},
                                                                     {P::MainThread, "MainThread"},
                                                                     {P::Input, "Input"}}) {
        // The name is copied into the callback because the list it comes from is gone by the time
        // the frame runs.
        tw->AddPhaseCallback(phase, [&order, name = name] { order.push_back(name); });
    }
    tw->AddFixedStepCallback([&](float) { order.push_back("FixedStep"); });
    tw->CreateObject("M").AddComponent<Marker>().Out = &order;
    tw->MainThread().Post([&] { order.push_back("QueuedWork"); });
    tw.Step();
    EXPECT_EQ(order,
              (std::vector<std::string>{"Input", "FixedStep", "Start", "Update", "QueuedWork", "MainThread",
                                        "Tweens", "Animation", "LateUpdate", "Render", "EndOfFrame"}));
}

// Away from the cap, ExpectedSteps is Dt * TimeScale * Frames / 0.02.
struct StepCase {
    const char* Name;
    float Dt;
    float TimeScale;
    int Frames;
    int ExpectedSteps;
};

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedSteps, FollowTheScaledTimeAccumulated) {
    const StepCase& c = GetParam();
    Testing::TestWorld tw(c.Dt);
    tw->GetTime().SetTimeScale(c.TimeScale);
    int steps = 0;
    tw->AddFixedStepCallback([&](float dt) {
        // The time scale changes how many steps run, not their length: slow motion still gets
        // steps of 0.02.
        EXPECT_FLOAT_EQ(dt, 0.02f);
        ++steps;
    });
    tw.Step(c.Frames);
    EXPECT_EQ(steps, c.ExpectedSteps);
}

// Sixty frames of 1/60 s add up to one second, or 50 steps. In StallIsCapped each one-second frame
// would be worth 50 steps but gets 5, so three frames make 15.
INSTANTIATE_TEST_SUITE_P(Cases, FixedSteps,
                         ::testing::Values(StepCase{"OnePerFrame", 0.02f, 1.0f, 50, 50},
                                           StepCase{"SixtyFps", 1.0f / 60.0f, 1.0f, 60, 50},
                                           StepCase{"Paused", 1.0f / 60.0f, 0.0f, 60, 0},
                                           StepCase{"SlowMotion", 0.02f, 0.5f, 100, 50},
                                           StepCase{"StallIsCapped", 1.0f, 1.0f, 3, 15}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Four frames of 0.1 s at half speed: the scaled clock reaches 4 * 0.05 = 0.2 while the real one
// reaches 0.4.
TEST(FrameLoop, ScaledAndUnscaledTime) {
    Testing::TestWorld tw(0.1f);
    tw->GetTime().SetTimeScale(0.5f);
    tw.Step(4);
    EXPECT_FLOAT_EQ(tw->GetTime().DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(tw->GetTime().UnscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(tw->GetTime().TimeSinceStart(), 0.2, 1e-6);
    EXPECT_NEAR(tw->GetTime().RealTimeSinceStart(), 0.4, 1e-6);
    EXPECT_EQ(tw->GetTime().FrameCount(), 4u);
}

TEST(FrameLoop, ACallbackMayRemoveItselfWhileItsPhaseRuns) {
    Testing::TestWorld tw;
    int calls = 0;
    Engine::CallbackId id = 0;
    // The callback reads id by reference, so it sees the value assigned here, before the first
    // frame runs.
    id = tw->AddPhaseCallback(Engine::FramePhase::Tweens, [&] {
        ++calls;
        tw->RemoveCallback(id);
    });
    tw.Step(3);
    EXPECT_EQ(calls, 1);
}

// Two generators with one seed stay equal only while they make the same draws in the same order.
// That is why b repeats the draws of a even where its result is dropped: without them the next
// integers would differ.
TEST(Random, SameSeedSameDrawsAndEveryDrawInRange) {
    Engine::Random a(7);
    Engine::Random b(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int x = a.RangeInclusive(1, 5);
        EXPECT_EQ(x, b.RangeInclusive(1, 5));
        EXPECT_GE(x, 1);
        EXPECT_LE(x, 5);
        seen.insert(x);
        const float f = a.Range(0.5f, 0.8f);
        b.Range(0.5f, 0.8f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 0.8f);
        const Engine::Vec2 p = a.InsideUnitCircle();
        b.InsideUnitCircle();
        EXPECT_LE(glm::length(p), 1.0f + 1e-6f);
        const float v = a.Value();
        b.Value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    EXPECT_EQ(seen.size(), 5u) << "both ends of the integer range are drawn";
    EXPECT_EQ(a.RangeInclusive(3, 3), 3);
}

TEST(Application, PersistentDataPathFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once, since the setenv below may invalidate the pointer that getenv returned.
    // Whether the variable existed is still told by old, because an empty saved text could mean
    // either.
    const std::string saved = old != nullptr ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(Engine::Application::DefaultPersistentDataPath(),
              std::filesystem::path("/tmp/xdg-test/unroll"));
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (home != nullptr) {
        EXPECT_EQ(Engine::Application::DefaultPersistentDataPath(),
                  std::filesystem::path(home) / ".local/share/unroll");
    }
    // The environment belongs to the whole process, so the former value is put back for the tests
    // that follow. The EXPECT checks above do not leave the function on failure, so this is
    // reached then too.
    if (old != nullptr) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    }
}

}  // namespace
