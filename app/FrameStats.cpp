#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace App {

void FrameStats::Record(double workSeconds, double intervalSeconds) {
    _work.push_back(workSeconds);
    if (_recentIntervals.size() < RecentCount) {
        _recentIntervals.push_back(intervalSeconds);
    } else {
        _recentIntervals[_recentNext] = intervalSeconds;
        _recentNext = (_recentNext + 1) % RecentCount;
    }
}

double FrameStats::Percentile(double p) const {
    if (_work.empty()) {
        return 0.0;
    }
    std::vector<double> sorted = _work;
    std::sort(sorted.begin(), sorted.end());
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
    const auto index = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

double FrameStats::Max() const {
    return _work.empty() ? 0.0 : *std::max_element(_work.begin(), _work.end());
}

double FrameStats::RecentFps() const {
    const double total = std::accumulate(_recentIntervals.begin(), _recentIntervals.end(), 0.0);
    return total > 0.0 ? static_cast<double>(_recentIntervals.size()) / total : 0.0;
}

std::string FrameStats::Summary() const {
    char line[160];
    std::snprintf(line, sizeof(line), "frames %zu, frame time ms: p50 %.2f, p90 %.2f, p99 %.2f, max %.2f",
                  FrameCount(), Percentile(50) * 1000.0, Percentile(90) * 1000.0, Percentile(99) * 1000.0,
                  Max() * 1000.0);
    return line;
}

}  // namespace App
