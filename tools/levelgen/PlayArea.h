#pragma once
// The part of the table a level is played on: every roll from its resting place to the end of its
// path, the blocks, and the stick figures with their cabins. The game view frames this rather
// than the whole table, so a level played on a corner of the table shows its rolls larger; it
// never grows past the table, and never shrinks below a size at which one roll would fill the
// screen.

#include "tools/levelgen/LevelTable.h"

#include <glm/vec3.hpp>

namespace Tools::LevelGen {

struct PlayArea {
    glm::vec3 Min{0.0f};
    glm::vec3 Max{0.0f};
};

// The table top the rolls lie on, centred on the origin.
inline constexpr float TableHalfX = 4.5f;
inline constexpr float TableHalfZ = 6.5f;
// The smallest area framed, in table units across (x) and deep (z).
inline constexpr float SmallestAreaX = 6.0f;
inline constexpr float SmallestAreaZ = 7.5f;

PlayArea PlayAreaOf(const LevelRow& level);

}  // namespace Tools::LevelGen
