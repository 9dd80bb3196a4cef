#pragma once
// The start-up part of unroll --check-content: everything the game reads before its first level,
// read the way the start-up chain reads it. project.json's first scene, the three static data
// records (each present, of its record type, and the level data sound enough for the level draw),
// and the two scenes the records name. Content that fails here would stop or hang the game at
// start-up, whatever the asset check said about each file on its own.

#include "StaticData/Infrastructure/StaticDataLevels.h"

#include <filesystem>
#include <iosfwd>
#include <memory>

namespace Engine {
class AssetSystem;
class World;
}  // namespace Engine

namespace App {

struct StartUpCheckResult {
    int Errors = 0;
    // The level data, when it loaded (whatever else was wrong): the level check goes on from it.
    std::shared_ptr<const ::StaticData::Infrastructure::StaticDataLevels> Levels;
};

// Prints one line per fault, naming the file and JSON path where there is one. world and assets
// read contentDir, with the game's types registered.
StartUpCheckResult RunStartUpCheck(Engine::World& world, Engine::AssetSystem& assets, std::ostream& out);

}  // namespace App
