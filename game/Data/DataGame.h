#pragma once
// The player's whole progress: one shared object, changed in place during play and written to the
// save file as one JSON object.

#include "Data/DataLevels.h"

#include <cstdint>
#include <optional>

namespace Data {

struct DataGame {
    // Empty in a default DataGame: new progress is made by the start-up chain, not here.
    std::optional<Data::DataLevels> DataLevels;
    // The player's total of coins.
    std::int32_t CountCoin = 0;

    bool operator==(const DataGame&) const = default;
};

}  // namespace Data
