/*
 * Writes the save and sets up the world for one trial; level 5 is saved as CurrentLevel 5 with
 * CountFinishLevel 4.
 */
#include "app/LevelTrialWorld.h"

#include <cstdint>
#include <fstream>

namespace App {

void PrepareLevelTrial(Engine::World& world, const std::filesystem::path& contentDir, int level,
                       const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir / "Data");
    // The stream is a temporary, closed when this statement ends, so the save is complete before
    // the world gets its paths.
    std::ofstream(dataDir / "Data" / "SaveData.json", std::ios::trunc)
        << R"({"DataLevels":{"CurrentLevel":)" << level << R"(,"CountFinishLevel":)" << level - 1
        << R"(},"CountCoin":0})";
    world.GetApplication().SetContentPath(contentDir);
    world.GetApplication().SetPersistentDataPath(dataDir);
    world.GetRandom().Seed(static_cast<std::uint64_t>(level));
}

}  // namespace App
