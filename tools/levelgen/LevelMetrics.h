#pragma once
// What the generator measures of a level by playing it with the game's rules (LevelAnalysis.h).
// Rolls are numbered from 1 in the order of the level's roll lines.

#include <string>
#include <vector>

namespace Tools::LevelGen {

// Before must have gone before After can pass: After, tapped while Before rests, runs into it
// and backs up.
struct Dependency {
    int Before = 0;
    int After = 0;
    bool Stack = false;  // Before lies right on top of After
};

// Moving blocks Blocked only on its way: Blocked backs up if the two roll at the wrong moment,
// though neither stands in the other's way at rest.
struct TimingDependency {
    int Moving = 0;
    int Blocked = 0;
};

struct LevelMetrics {
    int Number = 0;
    std::string Title;
    int Rolls = 0;
    std::vector<Dependency> Dependencies;
    std::vector<TimingDependency> Timing;
    std::vector<int> Traps;  // rolls that back up when tapped first
    // Raised rolls that block nothing, though a lower roll's path passes within a roll's width of
    // them: they look as if they stand in the way.
    std::vector<int> Decoys;
    int Gates = 0;           // dependencies that are not a plain stack
    int ChainDepth = 0;      // rolls in the longest chain of dependencies (1: no order at all)
    std::vector<int> Order;  // one order that clears the level, the free rolls first
};

}  // namespace Tools::LevelGen
