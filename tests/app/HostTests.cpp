// The command line refuses what it cannot run, the frame statistics stay the same size however
// long the run, and the frame loop ends a run whose game cannot go on.

#include "app/FrameLoop.h"
#include "app/FrameStats.h"
#include "app/HeadlessHost.h"
#include "app/HostOptions.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

namespace {

// No heap behind it: a run of a million frames costs what a run of ten does.
static_assert(std::is_trivially_copyable_v<App::FrameStats>);

TEST(FrameStats, PercentilesOfAMillionFramesAreGoodToABucketAndTheMaximumIsExact) {
    App::FrameStats stats;
    // 1 ms to 10 ms in even steps, a million times over: p50 is 5.5 ms, p90 9.1 ms.
    for (int i = 0; i < 1'000'000; ++i) {
        stats.Record(0.001 + 0.009 * static_cast<double>(i % 1000) / 999.0, 1.0 / 60.0);
    }
    stats.Record(0.25, 1.0 / 60.0);  // one stall
    EXPECT_EQ(stats.FrameCount(), 1'000'001u);
    EXPECT_NEAR(stats.Percentile(50), 0.0055, 0.0055 * 0.011);
    EXPECT_NEAR(stats.Percentile(90), 0.0091, 0.0091 * 0.011);
    EXPECT_EQ(stats.Max(), 0.25);
    EXPECT_EQ(stats.Percentile(100), 0.25);
    EXPECT_NEAR(stats.RecentFps(), 60.0, 1e-6);
}

TEST(FrameStats, EmptyAndOddTimesAreSafe) {
    App::FrameStats stats;
    EXPECT_EQ(stats.Percentile(50), 0.0);
    EXPECT_EQ(stats.RecentFps(), 0.0);
    stats.Record(0.0, 0.0);
    stats.Record(-1.0, 0.0);
    stats.Record(1e9, 0.0);
    stats.Record(std::nan(""), 0.0);
    EXPECT_EQ(stats.FrameCount(), 4u);
    EXPECT_GE(stats.Percentile(0), 0.0);
    EXPECT_LE(stats.Percentile(99), stats.Max());
}

struct TimeCase {
    const char* Text;
    bool Accepted;
};

TEST(HostOptions, FrameTimesMustBeFiniteAndSane) {
    const TimeCase cases[] = {{"0.0166", true}, {"1", true},      {"0.5", true},  {"0", false},
                              {"-0.01", false}, {"1.5", false},   {"nan", false}, {"inf", false},
                              {"1e39", false},  {"0.01x", false}, {"", false}};
    for (const TimeCase& c : cases) {
        EXPECT_EQ(App::ParseFrameTime(c.Text).has_value(), c.Accepted) << c.Text;
    }
}

TEST(HostOptions, SeedsAreWholeNumbersOf64Bits) {
    EXPECT_EQ(App::ParseSeed("0"), 0u);
    EXPECT_EQ(App::ParseSeed("18446744073709551615"), 18446744073709551615u);
    for (const char* bad : {"-1", "18446744073709551616", "2^64", "12a", "", " 5"}) {
        EXPECT_FALSE(App::ParseSeed(bad).has_value()) << bad;
    }
}

TEST(HostOptions, SafeAreaInsetsStayWithinAScreen) {
    EXPECT_TRUE(App::ParseSafeAreaInsets("0,88,0,34").has_value());
    EXPECT_TRUE(App::ParseSafeAreaInsets("100000,0,0,0").has_value());
    for (const char* bad : {"2147483647,0,0,0", "100001,0,0,0", "-1,0,0,0", "1,2,3", "1,2,3,4,5"}) {
        EXPECT_FALSE(App::ParseSafeAreaInsets(bad).has_value()) << bad;
    }
}

TEST(HostOptions, ScreenSizesAreTwoWholePixelCountsWithinWhatGlCanDraw) {
    EXPECT_EQ(App::ParseScreenSize("1080x2340"), (App::ScreenSize{1080, 2340}));
    EXPECT_EQ(App::ParseScreenSize("1X16384"), (App::ScreenSize{1, 16384}));
    for (const char* bad : {"1080", "1080x", "x2340", "0x100", "100x0", "-5x100", "16385x100", "10x10x10",
                            "1080 x 2340", "99999999999x1", ""}) {
        EXPECT_FALSE(App::ParseScreenSize(bad).has_value()) << bad;
    }
}

TEST(HostOptions, ARelativeDataDirectoryIsTakenFromTheWorkingDirectory) {
    App::HostOptions options;
    char name[] = "unroll";
    char flag[] = "--data-dir";
    char dir[] = "saves/here";
    char* argv[] = {name, flag, dir};
    ASSERT_FALSE(App::ParseHostOptions(3, argv, options).has_value());
    ASSERT_TRUE(options.DataDir.has_value());
    EXPECT_EQ(*options.DataDir, (std::filesystem::current_path() / "saves" / "here").lexically_normal());
}

TEST(HostOptions, ACommandLineThatCannotRunExitsWithTwo) {
    App::HostOptions options;
    char name[] = "unroll";
    char flag[] = "--frames";
    char value[] = "99999999999999999999";
    char* argv[] = {name, flag, value};
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const auto code = App::ParseHostOptions(3, argv, options);
    const std::string printed =
        testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(printed.find("from 0 to 1000000000"), std::string::npos) << printed;
    EXPECT_LT(printed.size(), 300u) << "no 300-digit numbers in the message";
}

}  // namespace

namespace {

TEST(FrameLoop, AStartThatNeverBecomesReadyEndsAHeadlessRunAsFatal) {
    Testing::TestWorld tw;
    App::HeadlessHost host(/*paceFrames=*/true);
    App::HostOptions options;
    options.Host = App::HostKind::Headless;
    options.StartUpTimeout = 0.2;
    EXPECT_EQ(App::RunFrameLoop(host, tw.World(), options), App::StopReason::FatalError);
    ASSERT_TRUE(tw->GetApplication().FatalError().has_value());
    EXPECT_NE(tw->GetApplication().FatalError()->find("did not finish starting"), std::string::npos);
}

TEST(FrameLoop, AFatalErrorEndsAHeadlessRunAtOnceButNotAReadyOnesFrames) {
    Testing::TestWorld tw;
    App::HeadlessHost host(/*paceFrames=*/false);
    App::HostOptions options;
    options.Host = App::HostKind::Headless;
    options.Frames = 5;
    tw->GetApplication().SetReady();
    EXPECT_EQ(App::RunFrameLoop(host, tw.World(), options), App::StopReason::FramesDone);
    tw->GetApplication().ReportFatalError("no level can be built");
    options.Frames = 1000000;
    EXPECT_EQ(App::RunFrameLoop(host, tw.World(), options), App::StopReason::FatalError);
}

}  // namespace
