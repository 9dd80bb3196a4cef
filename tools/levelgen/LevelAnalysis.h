#pragma once
// Plays a level of the table with the game's rules, without the game: each roll's paper follows
// its clip (RollSweep), and a roll rolling forwards whose paper touches the paper of a roll resting
// higher (by the rolls' resting levels) backs up; finished rolls are off the table. From that come
// the level's dependencies, traps, gates, timing dependencies and the depth of its longest chain.

#include "tools/levelgen/LevelMetrics.h"
#include "tools/levelgen/LevelTable.h"

#include <vector>

namespace Tools::LevelGen {

// Nearest approach of a roll's path to another roll at rest: the smallest separation
// (RollBody::Separation) over the whole run, from its rest point to the end.
float ClosestApproach(const LevelRow& level, int moving, int resting);

LevelMetrics AnalyseLevel(const LevelRow& level);

// One tapped roll's run, the others tapped at the given moments (seconds from the start; a
// negative time is never): the roll (from 1) that first made `watched` back up, 0 if none did.
int FirstBlocker(const LevelRow& level, int watched, const std::vector<float>& tapTimes);

}  // namespace Tools::LevelGen
