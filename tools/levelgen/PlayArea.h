#pragma once
// The part of the scene a level is played in: every roll from its resting place to the end of its
// path, the blocks, and the stick figures with their cabins, and never less than the whole table
// top, so the player always sees where the table ends on every screen shape. Its height is that of
// the tallest stack or cabin.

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
// The smallest area framed, in table units across (x) and deep (z): the table top.
inline constexpr float SmallestAreaX = 2.0f * TableHalfX;
inline constexpr float SmallestAreaZ = 2.0f * TableHalfZ;

PlayArea PlayAreaOf(const LevelRow& level);

}  // namespace Tools::LevelGen
