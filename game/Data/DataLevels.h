#pragma once
// The level part of the player's progress.

#include <cstdint>

namespace Data {

struct DataLevels {
    // The number of the level template built next, counted from 1.
    std::int32_t CurrentLevel = 0;
    // How many levels the player has won; the number shown to the player is this plus one.
    std::int32_t CountFinishLevel = 0;

    bool operator==(const DataLevels&) const = default;
};

}  // namespace Data
