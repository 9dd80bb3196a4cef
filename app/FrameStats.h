#pragma once
// Frame times of a run: what the stats overlay shows (frames per second over the last second or
// so, and the last frame's time) and the percentiles --stats logs on exit.
//
// The summary is streaming: frame times go into a fixed histogram of logarithmic buckets (each
// about 1 % wide), so a run of a million frames costs what a run of ten does. Percentiles are
// read off the histogram and are good to a bucket's width; the maximum is exact.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace App {

class FrameStats {
public:
    // One frame: seconds spent making it (events, the world's step, drawing, presenting) and
    // seconds since the previous frame began (which includes waiting for vsync or pacing).
    void Record(double workSeconds, double intervalSeconds);

    std::uint64_t FrameCount() const { return _count; }
    // The p-th percentile (0..100) of the work times, nearest rank, to within one bucket (1 %);
    // 0 with no frames.
    double Percentile(double p) const;
    double Max() const { return _max; }
    // Frames per second over the recent frames (up to one second's worth).
    double RecentFps() const;
    double LastWorkSeconds() const { return _last; }

    // "frames 600, frame time ms: p50 1.20, p90 1.50, p99 2.10, max 3.40".
    std::string Summary() const;

    // Buckets cover 1 microsecond to about 100 seconds; times outside land in the end buckets.
    static constexpr double SmallestSeconds = 1e-6;
    static constexpr double BucketRatio = 1.01;
    static constexpr std::size_t BucketCount = 1852;

private:
    static std::size_t BucketOf(double seconds);
    static double BucketMiddle(std::size_t bucket);

    std::array<std::uint64_t, BucketCount> _buckets{};
    std::uint64_t _count = 0;
    double _max = 0.0;
    double _last = 0.0;
    std::array<double, 60> _recentIntervals{};  // a ring of the last intervals
    std::size_t _recentCount = 0;
    std::size_t _recentNext = 0;
};

}  // namespace App
