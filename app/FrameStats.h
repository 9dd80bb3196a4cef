#pragma once
// Frame times of a run: what the stats overlay shows (frames per second over the last second or
// so, and the last frame's time) and the percentiles --stats logs on exit.

#include <cstddef>
#include <string>
#include <vector>

namespace App {

class FrameStats {
public:
    // One frame: seconds spent making it (events, the world's step, drawing, presenting) and
    // seconds since the previous frame began (which includes waiting for vsync or pacing).
    void Record(double workSeconds, double intervalSeconds);

    std::size_t FrameCount() const { return _work.size(); }
    // The p-th percentile (0..100) of the work times, nearest rank; 0 with no frames.
    double Percentile(double p) const;
    double Max() const;
    // Frames per second over the recent frames (up to one second's worth).
    double RecentFps() const;
    double LastWorkSeconds() const { return _work.empty() ? 0.0 : _work.back(); }

    // "frames 600, frame time ms: p50 1.20, p90 1.50, p99 2.10, max 3.40".
    std::string Summary() const;

private:
    std::vector<double> _work;
    std::vector<double> _recentIntervals;  // a ring of the last RecentCount intervals
    std::size_t _recentNext = 0;
    static constexpr std::size_t RecentCount = 60;
};

}  // namespace App
