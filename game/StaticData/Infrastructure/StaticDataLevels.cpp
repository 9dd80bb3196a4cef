/*
 * Finds the first fault in the level record that could keep the random level draw from finishing,
 * as a field pointer and a message.
 */
#include "StaticData/Infrastructure/StaticDataLevels.h"

#include <fmt/format.h>

#include <algorithm>

namespace StaticData::Infrastructure {

StaticDataLevels::Fault StaticDataLevels::Check() const {
    if (TotalLevels < 1) {
        return {"/TotalLevels", fmt::format("TotalLevels is {}; it must be at least 1", TotalLevels)};
    }
    for (std::size_t i = 0; i < LevelsWithTutorial.size(); ++i) {
        const std::int32_t level = LevelsWithTutorial[i];
        if (level < 1 || level > TotalLevels) {
            return {fmt::format("/LevelsWithTutorial/{}", i),
                    fmt::format("LevelsWithTutorial[{}] is {}; tutorial levels must lie within 1..{}", i,
                                level, TotalLevels)};
        }
        // Searches only the entries before i, so a repeat is reported at its later place: {1, 2,
        // 1} gives index 2.
        const auto before = LevelsWithTutorial.begin() + static_cast<std::ptrdiff_t>(i);
        if (std::find(LevelsWithTutorial.begin(), before, level) != before) {
            return {fmt::format("/LevelsWithTutorial/{}", i),
                    fmt::format("LevelsWithTutorial[{}] repeats level {}", i, level)};
        }
    }
    // The size counts the tutorial levels only because the loop has ruled out repeats and strays:
    // with TotalLevels 3, {1, 2} leaves level 3 to draw and {1, 2, 3} leaves none.
    if (static_cast<std::int32_t>(LevelsWithTutorial.size()) >= TotalLevels) {
        return {
            "/LevelsWithTutorial",
            fmt::format("all {} levels are tutorials; at least one level must be left for the random draw",
                        TotalLevels)};
    }
    return {};
}

}  // namespace StaticData::Infrastructure
