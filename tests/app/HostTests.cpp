// The command line refuses what it cannot run, the frame statistics stay the same size however
// long the run, the frame loop ends a run whose game cannot go on, and the GL hosts' driver
// warm-up finds Mesa's driver where the GL library would.

#include "app/FrameLoop.h"
#include "app/FrameStats.h"
#include "app/GlDriverWarmUp.h"
#include "app/HeadlessHost.h"
#include "app/HeapTrimmer.h"
#include "app/HostOptions.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <type_traits>

namespace {

// No heap behind it: a run of a million frames costs what a run of ten does.
static_assert(std::is_trivially_copyable_v<App::FrameStats>);

TEST(FrameStats, PercentilesOfAMillionFramesAreGoodToABucketAndTheMaximumIsExact) {
    App::FrameStats stats;
    // 1 ms to 10 ms in even steps, a million times over: p50 is 5.5 ms, p90 9.1 ms.
    for (int i = 0; i < 1'000'000; ++i) {
        // The first argument feeds the percentiles and the maximum, the second the frame rate.
        // Dividing by 999 makes the thousand steps hit both ends: i % 1000 = 0 gives 1 ms, 999
        // gives 10 ms.
        stats.Record(0.001 + 0.009 * static_cast<double>(i % 1000) / 999.0, 1.0 / 60.0);
    }
    // One sample in a million must not move p50 or p90, yet it has to come back unrounded as the
    // maximum. Its interval is still 1/60, so the frame rate stays at 60.
    stats.Record(0.25, 1.0 / 60.0);  // one stall
    EXPECT_EQ(stats.FrameCount(), 1'000'001u);
    // The tolerance is relative, 1.1% of the expected value: about 0.06 ms at 5.5 ms.
    EXPECT_NEAR(stats.Percentile(50), 0.0055, 0.0055 * 0.011);
    EXPECT_NEAR(stats.Percentile(90), 0.0091, 0.0091 * 0.011);
    EXPECT_EQ(stats.Max(), 0.25);
    EXPECT_EQ(stats.Percentile(100), 0.25);
    EXPECT_NEAR(stats.RecentFps(), 60.0, 1e-6);
}

TEST(FrameStats, EmptyAndOddTimesAreSafe) {
    App::FrameStats stats;
    // With nothing recorded both queries give 0, so no caller has to check for an empty run first.
    EXPECT_EQ(stats.Percentile(50), 0.0);
    EXPECT_EQ(stats.RecentFps(), 0.0);
    stats.Record(0.0, 0.0);
    stats.Record(-1.0, 0.0);
    stats.Record(1e9, 0.0);
    stats.Record(std::nan(""), 0.0);
    // Zero, negative, huge and NaN times each count as a frame; none is dropped.
    EXPECT_EQ(stats.FrameCount(), 4u);
    EXPECT_GE(stats.Percentile(0), 0.0);
    // A comparison with NaN is false, so this also fails if the recorded NaN had reached the
    // maximum or the percentile.
    EXPECT_LE(stats.Percentile(99), stats.Max());
}

TEST(HeapTrimmer, TrimsOnceTheLoadsOfTheStartAndOfEachLevelHaveSettled) {
    int trims = 0;
    App::HeapTrimmer trimmer([&] { ++trims; });
    auto frames = [&](std::int64_t count, bool ready, std::size_t loads) {
        for (std::int64_t i = 0; i < count; ++i) {
            trimmer.Frame(ready, loads);
        }
    };
    frames(100, false, 5);  // the start's loads are in, the game is not ready yet
    EXPECT_EQ(trims, 0);
    frames(App::HeapTrimmer::QuietFrames - 1, true, 5);
    EXPECT_EQ(trims, 0);
    frames(1, true, 5);
    EXPECT_EQ(trims, 1);
    frames(1000, true, 5);  // play with nothing loaded: nothing more to hand back
    EXPECT_EQ(trims, 1);
    // The next level's loads come over a few frames: the trim waits for the last of them.
    for (std::size_t loads = 6; loads <= 9; ++loads) {
        frames(10, true, loads);
    }
    frames(App::HeapTrimmer::QuietFrames - 10, true, 9);
    EXPECT_EQ(trims, 1);
    frames(1, true, 9);
    EXPECT_EQ(trims, 2);
}

struct TimeCase {
    const char* Text;
    bool Accepted;
};

TEST(GlDriverWarmUp, FindsMesasDriverWhereTheGlLibraryWouldAndLeavesOtherVendorsAlone) {
    struct Case {
        const char* GlLibrary;
        const char* DriversPath;  // LIBGL_DRIVERS_PATH
        const char* Vendor;       // __GLX_VENDOR_LIBRARY_NAME
        const char* Expected;
        bool OtherVendorInstalled = false;
    };
    const Case cases[] = {
        {"/usr/lib/x86_64-linux-gnu/libGL.so.1", nullptr, nullptr,
         "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"},
        {"/usr/lib/x86_64-linux-gnu/libGL.so.1", "", "", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"},
        {"/usr/lib/x86_64-linux-gnu/libGL.so.1", nullptr, "mesa",
         "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"},
        // The variable wins, and of a list its first folder.
        {"/usr/lib/libGL.so.1", "/opt/mesa/dri:/usr/lib/dri", nullptr, "/opt/mesa/dri/swrast_dri.so"},
        {"", "/opt/mesa/dri", nullptr, "/opt/mesa/dri/swrast_dri.so"},
        // Another vendor's GLX: its driver is none of Mesa's files.
        {"/usr/lib/x86_64-linux-gnu/libGL.so.1", nullptr, "nvidia", ""},
        {"/usr/lib/x86_64-linux-gnu/libGL.so.1", "/opt/mesa/dri", "nvidia", ""},
        // No GL library found and no variable: nothing to load.
        {"", nullptr, nullptr, ""},
        // Another vendor's GL installed beside Mesa's: Mesa's driver only when a variable asks for it.
        {"/usr/lib/x86_64-linux-gnu/libGL.so.1", nullptr, nullptr, "", true},
        {"/usr/lib/x86_64-linux-gnu/libGL.so.1", nullptr, "mesa",
         "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", true},
        {"/usr/lib/x86_64-linux-gnu/libGL.so.1", "/opt/mesa/dri", nullptr, "/opt/mesa/dri/swrast_dri.so",
         true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            App::GlDriverWarmUp::MesaDriverPath(c.GlLibrary, c.DriversPath, c.Vendor, c.OtherVendorInstalled),
            c.Expected)
            << c.GlLibrary << " | " << (c.DriversPath ? c.DriversPath : "(unset)") << " | "
            << (c.Vendor ? c.Vendor : "(unset)")
            << (c.OtherVendorInstalled ? " | another vendor installed" : "");
    }
}

TEST(GlDriverWarmUp, FinishesWhetherStartedOnceTwiceOrNever) {
    App::GlDriverWarmUp never;
    never.Finish();
    App::GlDriverWarmUp twice;
    twice.Start();
    twice.Start();
    twice.Finish();
    twice.Finish();
    App::GlDriverWarmUp again;  // started, finished, started anew; the destructor finishes it
    again.Start();
    again.Finish();
    again.Start();
}

TEST(HostOptions, FrameTimesMustBeFiniteAndSane) {
    // Accepted times lie above 0 and go up to 1 inclusive. The whole text must be a number, so
    // "0.01x" fails although it starts with one, and 1e39 is more than a float can hold.
    const TimeCase cases[] = {{"0.0166", true}, {"1", true},      {"0.5", true},  {"0", false},
                              {"-0.01", false}, {"1.5", false},   {"nan", false}, {"inf", false},
                              {"1e39", false},  {"0.01x", false}, {"", false}};
    for (const TimeCase& c : cases) {
        EXPECT_EQ(App::ParseFrameTime(c.Text).has_value(), c.Accepted) << c.Text;
    }
}

TEST(HostOptions, SeedsAreWholeNumbersOf64Bits) {
    // An empty optional never equals a value, so these lines check both that the text is accepted
    // and what it means. The second seed is 2^64 - 1, the largest that fits; one more is refused
    // below.
    EXPECT_EQ(App::ParseSeed("0"), 0u);
    EXPECT_EQ(App::ParseSeed("18446744073709551615"), 18446744073709551615u);
    for (const char* bad : {"-1", "18446744073709551616", "2^64", "12a", "", " 5"}) {
        EXPECT_FALSE(App::ParseSeed(bad).has_value()) << bad;
    }
}

TEST(HostOptions, SafeAreaInsetsStayWithinAScreen) {
    // Exactly four values are needed, each from 0 to 100000 inclusive.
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
    // An empty result means the run may go on; a value is the exit code to end with.
    ASSERT_FALSE(App::ParseHostOptions(3, argv, options).has_value());
    ASSERT_TRUE(options.DataDir.has_value());
    EXPECT_EQ(*options.DataDir, (std::filesystem::current_path() / "saves" / "here").lexically_normal());
}

TEST(HostOptions, ACommandLineThatCannotRunExitsWithTwo) {
    App::HostOptions options;
    char name[] = "unroll";
    char flag[] = "--frames";
    // Twenty digits, more than an unsigned 64-bit integer can hold, so the parser has to cope with
    // overflow and not just with a range check.
    char value[] = "99999999999999999999";
    char* argv[] = {name, flag, value};
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const auto code = App::ParseHostOptions(3, argv, options);
    // Both streams are joined, so the test does not depend on which of them carries the message.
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
    // Nothing in this test calls SetReady, so only this limit can end the run.
    options.StartUpTimeout = 0.2;
    EXPECT_EQ(App::RunFrameLoop(host, tw.World(), options), App::StopReason::FatalError);
    ASSERT_TRUE(tw->GetApplication().FatalError().has_value());
    EXPECT_NE(tw->GetApplication().FatalError()->find("did not finish starting"), std::string::npos);
}

// At one frame a second the difference between "when the work came" and "a frame later" is a
// whole second, far beyond any scheduling noise.
TEST(FrameLoop, WhileStartingAPacedLoopBeginsTheNextFrameWhenWorkArrivesAndOncePlayingHoldsTheRate) {
    Testing::TestWorld tw;
    tw->GetApplication().SetTargetFrameRate(1);
    App::HeadlessHost host(/*paceFrames=*/true);
    App::HostOptions options;
    options.Host = App::HostKind::Headless;
    options.Frames = 2;
    // Two frames, while a worker hands over work 20 ms in that asks for more, as each step of the
    // start-up chain does. Seconds until the loop returns.
    int ran = 0;
    auto run = [&] {
        std::thread worker([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            tw->MainThread().Post([&] {
                ++ran;
                tw->MainThread().Post([&] { ++ran; });
            });
        });
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(App::RunFrameLoop(host, tw.World(), options), App::StopReason::FramesDone);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        worker.join();
        return seconds;
    };
    EXPECT_LT(run(), 0.9);
    EXPECT_GE(ran, 1);
    tw->GetApplication().SetReady();
    EXPECT_GE(run(), 0.95);
    EXPECT_GE(ran, 3);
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
    // The world is still ready from the first run. The large count leaves the reported error as
    // the reason to stop, not the number of frames.
    options.Frames = 1000000;
    EXPECT_EQ(App::RunFrameLoop(host, tw.World(), options), App::StopReason::FatalError);
}

}  // namespace
