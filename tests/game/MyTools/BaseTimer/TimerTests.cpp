// The timer reports its progress once in StartTimer and once per frame after, ends on exactly 1,
// follows scaled time, and stops only its newest run.

#include "MyTools/BaseTimer/Timer.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using MyTools::BaseTimer::Timer;

// Adds no behaviour of its own. It gives the timer a component to run on, and destroying its
// object ends the run.
class Host final : public Engine::Component {};

// The world is declared first because the host is created in it. Record captures this object's
// address, so a TimerWorld must outlive the timers that report to it; the tests declare it before
// the timer for that reason.
struct TimerWorld {
    Testing::TestWorld Tw;
    Host& TimerHost = Tw->CreateObject("Timer host").AddComponent<Host>();
    std::vector<float> Reports;

    explicit TimerWorld(float dt) : Tw(dt) { Tw.Step(); }  // so that the last frame lasted dt
    Timer::StepCallback Record() {
        return [this](float progress) { Reports.push_back(progress); };
    }
    // Counts the routines of the whole world, not those of one timer.
    std::size_t Running() { return Tw->Routines().RunningCount(); }
};

TEST(Timer, ReportsOnceAtStartThenEveryFrameAndEndsOnExactlyOne) {
    struct Case {
        const char* Name;
        std::vector<float> FrameTimes;  // the first is the frame before StartTimer
        float Duration;
        std::vector<float> Reports;
    };
    // Progress is the summed frame time divided by the duration, starting with the frame before
    // StartTimer: 0.125, then 0.125 + 0.5 = 0.625, then 0.625 + 0.375 = 1. The rows that report
    // have at least one frame more than they have reports, because a run ends in the frame after
    // it reports 1.
    const Case cases[] = {
        {"quarter seconds", {0.25f, 0.25f, 0.25f, 0.25f, 0.25f}, 1.0f, {0.25f, 0.5f, 0.75f, 1.0f}},
        {"past the end is clamped", {0.6f, 0.6f, 0.6f}, 1.0f, {0.6f, 1.0f}},
        {"uneven frames", {0.125f, 0.5f, 0.375f, 0.25f, 0.25f}, 1.0f, {0.125f, 0.625f, 1.0f}},
        {"no duration reports nothing", {0.25f, 0.25f}, 0.0f, {}},
        {"a negative duration reports nothing", {0.25f, 0.25f}, -1.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TimerWorld w(c.FrameTimes.front());
        Timer timer(w.TimerHost, c.Duration, w.Record());
        timer.StartTimer();
        for (std::size_t i = 1; i < c.FrameTimes.size(); ++i) {
            // The length is set before the step, so it applies to the frame about to run. The
            // first length was already used up by the constructor.
            w.Tw.SetDt(c.FrameTimes[i]);
            w.Tw.Step();
        }
        ASSERT_EQ(w.Reports.size(), c.Reports.size());
        for (std::size_t i = 0; i < c.Reports.size(); ++i) {
            EXPECT_FLOAT_EQ(w.Reports[i], c.Reports[i]) << "report " << i;
        }
        // The guard keeps back() away from an empty list in the rows without reports. The
        // comparison is exact, unlike the tolerant one above, so a sum such as 0.6 + 0.6 has to be
        // clamped to 1 itself.
        if (!c.Reports.empty()) {
            EXPECT_EQ(w.Reports.back(), 1.0f) << "exactly 1";
        }
        EXPECT_EQ(w.Running(), 0u) << "the run has ended";
    }
}

TEST(Timer, TheFirstReportComesFromInsideStartTimer) {
    TimerWorld w(0.25f);
    Timer timer(w.TimerHost, 1.0f, w.Record());
    timer.StartTimer();
    // No step follows StartTimer, so the 0.25 comes from the length of the frame that had already
    // passed.
    EXPECT_EQ(w.Reports, std::vector<float>{0.25f});
}

TEST(Timer, StandsStillAtTimeScaleZero) {
    TimerWorld w(0.25f);
    w.Tw->GetTime().SetTimeScale(0.0f);
    // Makes the last frame one of zero scaled length. Without this step StartTimer would count the
    // earlier frame and report 0.25 first.
    w.Tw.Step();
    Timer timer(w.TimerHost, 1.0f, w.Record());
    timer.StartTimer();
    w.Tw.Step(10);
    // One report comes from StartTimer and ten from the steps, all at 0, so a paused timer still
    // calls back every frame.
    EXPECT_EQ(w.Reports, std::vector<float>(11, 0.0f));
    w.Tw->GetTime().SetTimeScale(1.0f);
    w.Tw.Step(4);
    EXPECT_EQ(w.Reports.size(), 15u);
    EXPECT_EQ(w.Reports.back(), 1.0f) << "and on from where it stood";
    // The run reported 1 in the step before and needs this further frame to end.
    w.Tw.Step();
    EXPECT_EQ(w.Running(), 0u);
}

TEST(Timer, TwoRunsGoOnTogetherAndStopEndsOnlyTheNewest) {
    TimerWorld w(0.25f);
    // Declared before the timer because its callback writes here.
    std::vector<std::pair<int, float>> reports;  // (frame, progress)
    Timer timer(w.TimerHost, 1.0f,
                [&](float p) { reports.emplace_back(static_cast<int>(w.Tw->GetTime().FrameCount()), p); });
    timer.StartTimer();  // frame 1
    w.Tw.Step();
    timer.StartTimer();  // frame 2
    w.Tw.Step();
    // The second run has its own elapsed time. In frame 2 the first run reports 0.5 during the
    // step, and then the second StartTimer reports 0.25 from inside the call.
    const std::vector<std::pair<int, float>> both{{1, 0.25f}, {2, 0.5f}, {2, 0.25f}, {3, 0.75f}, {3, 0.5f}};
    EXPECT_EQ(reports, both) << "interleaved, the older run first in each frame";
    timer.StopTimer();
    w.Tw.Step(3);
    // The newer run was stopped at 0.5 and adds nothing more. Skipping the five reports already
    // checked leaves only the last one of the older run, in frame 4.
    const std::vector<std::pair<int, float>> after{{4, 1.0f}};
    EXPECT_EQ(std::vector(reports.begin() + 5, reports.end()), after) << "the first run goes on to its end";
    EXPECT_EQ(w.Running(), 0u);
}

TEST(Timer, StopBeforeStartDoesNothingAndAStoppedTimerStartsAfresh) {
    TimerWorld w(0.25f);
    Timer timer(w.TimerHost, 1.0f, w.Record());
    timer.StopTimer();
    timer.StartTimer();
    w.Tw.Step();
    timer.StopTimer();
    w.Tw.Step(5);
    EXPECT_EQ(w.Reports, (std::vector<float>{0.25f, 0.5f})) << "nothing is reported on stopping";
    timer.StartTimer();
    // The new run counts from zero; had it gone on from the stopped one, this would be 0.75.
    EXPECT_EQ(w.Reports.back(), 0.25f);
}

TEST(Timer, RunsWithoutACallbackAndDiesWithItsHost) {
    TimerWorld w(0.25f);
    Timer silent(w.TimerHost, 1.0f, nullptr);
    silent.StartTimer();
    EXPECT_EQ(w.Running(), 1u);
    // StartTimer accounts for the first quarter, three steps bring the time to a full second, and
    // the fourth lets the run end.
    w.Tw.Step(4);
    EXPECT_EQ(w.Running(), 0u) << "it ran for its duration";

    Timer timer(w.TimerHost, 1.0f, w.Record());
    timer.StartTimer();
    // The object lives on until the end of the coming frame, so the timer reports once more, 0.5
    // after 0.25, and the other four steps add nothing. The host reference must not be used after
    // that.
    w.Tw->Destroy(w.TimerHost.GetObject());
    w.Tw.Step(5);
    EXPECT_EQ(w.Running(), 0u);
    EXPECT_EQ(w.Reports.size(), 2u) << "at the start and in the frame of the destroy";
    timer.StopTimer();  // the host is gone: nothing to stop, nothing to fail
}

}  // namespace
