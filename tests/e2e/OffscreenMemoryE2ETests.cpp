// The real executable, offscreen, on the real content: a long run holds no more memory than a
// short one. Without a display nothing paces the frames, and a driver left to queue them keeps
// each one's memory (a software renderer grew by some 0.4 MB a frame); the host finishes every
// frame instead.

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The peak resident memory in MB that `--stats` reports for an offscreen run of frames frames, or
// a negative number when the run failed or said nothing about it.
double PeakMegabytes(Testing::TestWorld& tw, int frames) {
    const auto log = tw.TempDir() / ("run-" + std::to_string(frames) + ".log");
    // Under AddressSanitizer freed memory waits in a quarantine that grows with the frames; this is
    // about the driver's queue, so the quarantine is kept small (other builds ignore the variable).
    const std::string command =
        std::string("ASAN_OPTIONS=\"${ASAN_OPTIONS}:quarantine_size_mb=4\" LSAN_OPTIONS=suppressions=\"") +
        UNROLL_LSAN_SUPPRESSIONS + "\" \"" + UNROLL_EXECUTABLE +
        "\" --offscreen --mute --fixed-dt 0.0166 --frames " + std::to_string(frames) +
        " --stats --log-level info --data-dir \"" +
        (tw.TempDir() / ("data-" + std::to_string(frames))).string() + "\" > \"" + log.string() + "\" 2>&1";
    if (std::system(command.c_str()) != 0) {
        return -1.0;
    }
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // "Memory: resident 114.9 MB (peak 114.9 MB); ..."
    const std::size_t line = text.find("Memory: resident ");
    const std::size_t peak = line == std::string::npos ? line : text.find("(peak ", line);
    if (peak == std::string::npos) {
        ADD_FAILURE() << "no memory line in the log of " << frames << " frames:\n" << text;
        return -1.0;
    }
    return std::stod(text.substr(peak + 6));
}

TEST(OffscreenMemoryE2E, AFewHundredFramesPeakNearAShortRun) {
    Testing::TestWorld tw;
    const double shortRun = PeakMegabytes(tw, 60);
    const double longRun = PeakMegabytes(tw, 400);
    ASSERT_GT(shortRun, 0.0);
    ASSERT_GT(longRun, 0.0);
    // Levels load and the loading curtain lifts within the short run; what the long one adds is
    // play. A queue of unfinished frames would add well over 100 MB here.
    EXPECT_LT(longRun, shortRun * 1.1 + 24.0)
        << "60 frames peaked at " << shortRun << " MB, 400 at " << longRun;
}

}  // namespace
