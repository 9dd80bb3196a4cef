#include "StaticData/Infrastructure/StaticDataLevels.h"

#include <fmt/format.h>

#include <algorithm>

namespace StaticData::Infrastructure {

std::string StaticDataLevels::Problem() const {
    if (TotalLevels < 1) {
        return fmt::format("TotalLevels is {}; it must be at least 1", TotalLevels);
    }
    for (std::size_t i = 0; i < LevelsWithTutorial.size(); ++i) {
        const std::int32_t level = LevelsWithTutorial[i];
        if (level < 1 || level > TotalLevels) {
            return fmt::format("LevelsWithTutorial[{}] is {}; tutorial levels must lie within 1..{}", i,
                               level, TotalLevels);
        }
        if (std::find(LevelsWithTutorial.begin(), LevelsWithTutorial.begin() + static_cast<std::ptrdiff_t>(i),
                      level) != LevelsWithTutorial.begin() + static_cast<std::ptrdiff_t>(i)) {
            return fmt::format("LevelsWithTutorial[{}] repeats level {}", i, level);
        }
    }
    if (static_cast<std::int32_t>(LevelsWithTutorial.size()) >= TotalLevels) {
        return fmt::format("all {} levels are tutorials; at least one level must be left for the random draw",
                           TotalLevels);
    }
    return {};
}

}  // namespace StaticData::Infrastructure
