/*
 * Sorts work times into logarithmic buckets for the percentiles and keeps the latest intervals in
 * a ring for the current frame rate. Memory stays fixed however long the run is, as single work
 * times are not kept beyond the last and the slowest.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace App {

std::size_t FrameStats::BucketOf(double seconds) {
    // Written as a negation so that NaN lands in the first bucket too, along with zero and
    // negative times. A time of 1 ms gives an index of about 694.2, so bucket 694.
    if (!(seconds > SmallestSeconds)) {
        return 0;
    }
    const double index = std::log(seconds / SmallestSeconds) / std::log(BucketRatio);
    return std::min(static_cast<std::size_t>(index), BucketCount - 1);
}

double FrameStats::BucketMiddle(std::size_t bucket) {
    // The geometric middle of [ratio^b, ratio^(b+1)) microseconds.
    return SmallestSeconds * std::pow(BucketRatio, static_cast<double>(bucket) + 0.5);
}

void FrameStats::Record(double workSeconds, double intervalSeconds) {
    ++_buckets[BucketOf(workSeconds)];
    ++_count;
    _max = std::max(_max, workSeconds);
    _last = workSeconds;
    _recentIntervals[_recentNext] = intervalSeconds;
    _recentNext = (_recentNext + 1) % _recentIntervals.size();
    _recentCount = std::min(_recentCount + 1, _recentIntervals.size());
}

double FrameStats::Percentile(double p) const {
    if (_count == 0) {
        return 0.0;
    }
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(_count));
    // Five frames at p 50 give a rank of 2.5, rounded up to the third fastest; p 0 is raised to
    // the first.
    const auto wanted = static_cast<std::uint64_t>(std::max(rank, 1.0));
    std::uint64_t seen = 0;
    for (std::size_t b = 0; b < BucketCount; ++b) {
        seen += _buckets[b];
        if (seen >= wanted) {
            // Never above the slowest frame, which is known exactly.
            return std::min(BucketMiddle(b), _max);
        }
    }
    return _max;
}

// Divides frames by their total time: intervals of 10 and 30 ms give 50, not the mean of 100 and
// 33. Before the ring is full its first _recentCount slots are the filled ones.
double FrameStats::RecentFps() const {
    const double total =
        std::accumulate(_recentIntervals.begin(), _recentIntervals.begin() + _recentCount, 0.0);
    return total > 0.0 ? static_cast<double>(_recentCount) / total : 0.0;
}

std::string FrameStats::Summary() const {
    char line[192];
    std::snprintf(line, sizeof(line), "frames %llu, frame time ms: p50 %.2f, p90 %.2f, p99 %.2f, max %.2f",
                  static_cast<unsigned long long>(FrameCount()), Percentile(50) * 1000.0,
                  Percentile(90) * 1000.0, Percentile(99) * 1000.0, Max() * 1000.0);
    return line;
}

}  // namespace App
