/*
 * Turns measurements of a level into refusals, each thrown as a TableError at the first fault
 * found. CheckLevelRules looks at single pairs of rolls through ClosestApproach and judges the
 * distance by which of the two rests higher. CheckDifficultyCurve looks at whole levels and needs
 * their metrics worked out beforehand.
 */
#include "tools/levelgen/LevelRules.h"

#include "tools/levelgen/LevelAnalysis.h"
#include "tools/levelgen/RollGeometry.h"

#include <cmath>
#include <cstdio>

namespace Tools::LevelGen {

namespace {

// A raised roll closer to a path than this, or touching it less deeply, reads as blocking it to
// the eye and is too close to call for the game's volumes: half the gap, as Separation measures it.
constexpr float NearMiss = 0.1f;
// Negative because overlap is: a separation of -0.02 is a graze, -0.05 a clear block.
constexpr float Graze = -0.03f;

std::string Where(const std::string& file, int line) {
    return file + ":" + std::to_string(line) + ": ";
}

// Two decimals for messages: 0.188 reads as 0.19.
std::string Units(float v) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%.2f", v);
    return buf;
}

// Rolls under a roll's resting place hold it up: it starts on them and rolls off.
bool Holds(const RollRow& below, const RollRow& roll) {
    // Any height below counts, not just one stack step, so the third roll of a stack is held by
    // both rolls under it.
    return below.Height < roll.Height && std::abs(below.X - roll.X) < 0.05f &&
           std::abs(below.Z - roll.Z) < 0.05f;
}

}  // namespace

void CheckLevelRules(const LevelRow& level, const std::string& file) {
    const int count = static_cast<int>(level.Rolls.size());
    for (int a = 1; a <= count; ++a) {
        const RollRow& roll = level.Rolls[static_cast<std::size_t>(a - 1)];
        const std::string at = Where(file, roll.Line);
        for (int b = 1; b <= count; ++b) {
            const RollRow& other = level.Rolls[static_cast<std::size_t>(b - 1)];
            // Both orders of a pair are tried, since a passing b says nothing of b passing a.
            // Rolls under this one are left out because it touches them as it starts.
            if (a == b || Holds(other, roll)) {
                continue;
            }
            const float closest = ClosestApproach(level, a, b);
            const std::string them = "the roll of line " + std::to_string(other.Line);
            // The same 0.005 as in the analysis, where neither of two such rolls counts as higher
            // and so neither would stop the other.
            if (std::abs(other.Height - roll.Height) < 0.005f) {
                if (closest < 0.0f) {
                    throw TableError(at + "the roll rolls through " + them +
                                     ", which rests at its own height (rolls of one height pass through "
                                     "each other): move one aside or raise it");
                }
            } else if (other.Height < roll.Height) {
                if (closest < 0.0f) {
                    throw TableError(at + "the roll rolls through " + them +
                                     ", which rests lower (a lower roll stops nothing): move one aside");
                }
            } else if (!(std::abs(other.Height - roll.Height - RollGeometry::StackStep) < 0.01f &&
                         Holds(roll, other))) {
                // Rolls one stack step directly above skip both tests, as they block by lying on
                // top. For others, a separation from -0.03 down blocks and 0.1 or more is clear;
                // between them the level is refused. At 0.04 the message says 0.08 units, the full
                // gap.
                if (closest >= 0.0f && closest < NearMiss) {
                    throw TableError(at + "the path passes " + them + " by " + Units(2.0f * closest) +
                                     " units: it looks as if it blocks the path but misses it; move it "
                                     "into the path or clearly aside");
                }
                if (closest < 0.0f && closest > Graze) {
                    throw TableError(
                        at + "the path only grazes " + them +
                        ", too little to be sure it blocks: move it into the path or clearly aside");
                }
            }
        }
    }
}

void CheckDifficultyCurve(const std::vector<LevelRow>& levels, const std::vector<LevelMetrics>& metrics,
                          const std::string& file) {
    const int total = static_cast<int>(levels.size());
    // metrics[i] must belong to levels[i]; levels beyond the shorter list go unchecked.
    for (std::size_t i = 0; i < levels.size() && i < metrics.size(); ++i) {
        const LevelRow& level = levels[i];
        const LevelMetrics& m = metrics[i];
        // Skipped levels still count in total, and so in where the last ten begin.
        if (!level.Steps.empty()) {
            continue;
        }
        const std::string at = Where(file, level.Line) + "level " + std::to_string(level.Number);
        // Timing dependencies alone do not satisfy this, since traps come only from rolls blocked
        // by one at rest.
        if (level.Number >= 3 && m.Traps.empty()) {
            throw TableError(at +
                             " has no order: every roll passes whenever it is tapped; put one in "
                             "another's way");
        }
        if (level.Number >= 5 && m.Gates == 0) {
            throw TableError(at +
                             " has no dependency but plain stacks: from level 5 on every level needs "
                             "a roll that blocks another from beside or across its path");
        }
        // Relies on levels being numbered from 1 without gaps: in a set of 24, this covers 15 to
        // 24.
        if (total >= 20 && level.Number > total - 10 && m.ChainDepth < 3) {
            throw TableError(at +
                             " is one of the last ten, whose chains must be at least three deep; its "
                             "longest is " +
                             std::to_string(m.ChainDepth));
        }
    }
}

}  // namespace Tools::LevelGen
