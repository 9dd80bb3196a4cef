#pragma once
// Writes the stick figures of a level into its template: for every stickman roll of the table, a
// figure standing at the end of the roll's path, facing it, with its cabin behind it. See
// docs/levels.md for the objects.

#include "tools/levelgen/LevelTable.h"

#include <nlohmann/json.hpp>

namespace Tools::LevelGen {

// Appends a figure under the template's root for each stickman roll of level, in table order.
void AddStickmen(nlohmann::ordered_json& levelTemplate, const LevelRow& level);

}  // namespace Tools::LevelGen
