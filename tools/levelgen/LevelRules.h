#pragma once
// What the generator refuses beyond the shape of a level (LevelTable.h), found by playing it with
// the game's rules (LevelAnalysis.h). Each refusal is a TableError naming the file and the line.

#include "tools/levelgen/LevelMetrics.h"
#include "tools/levelgen/LevelTable.h"

#include <string>
#include <vector>

namespace Tools::LevelGen {

// What a player sees must be what happens: no roll rolls through a roll at rest (one of its own
// height or a lower one: neither stops it), and a raised roll beside a path either stands in it or
// clearly aside. (Some order always clears a level: only a higher roll stops a roll, so blocking
// never goes round in a circle.)
void CheckLevelRules(const LevelRow& level, const std::string& file);

// The difficulty curve of the whole set: from level 3 on a wrong order backs up, from level 5 on
// every level has a dependency that is not a plain stack, and in a set of twenty levels or more
// the last ten have chains at least three deep. Tutorial levels teach, so they are left alone.
void CheckDifficultyCurve(const std::vector<LevelRow>& levels, const std::vector<LevelMetrics>& metrics,
                          const std::string& file);

}  // namespace Tools::LevelGen
