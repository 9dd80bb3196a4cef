#pragma once
// The world of one trial run of a level by the content checks: a save in dataDir that points at
// the level (as if every level before it was won, no coins), the content and data paths, and a
// random source seeded with the level's number, so a trial plays the same every time.

#include "engine/core/World.h"

#include <filesystem>

namespace App {

void PrepareLevelTrial(Engine::World& world, const std::filesystem::path& contentDir, int level,
                       const std::filesystem::path& dataDir);

}  // namespace App
