#pragma once
// What a roll's path looks like against the rolls lying about: rolls at one height pass through
// each other by the rule of the game, so no path may run through a roll resting at its height; and
// a higher roll that stands beside a path, close enough to look as if it blocks it, must block it.

#include "tools/levelgen/LevelTable.h"

#include <string>

namespace Tools::LevelGen {

// How close beside a path a higher roll may stand without touching it before it reads as a gate
// that the player expects to block the path: table units between the two rolls' outlines.
inline constexpr float GateLookDistance = 0.5f;

// Throws TableError naming the roll's line when a path runs through a roll at its height or
// misses a higher roll standing just beside it.
void CheckPathsAgainstRolls(const LevelRow& level, const std::string& file);

}  // namespace Tools::LevelGen
