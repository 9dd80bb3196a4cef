// A seed gives the same game on every machine: the first draws of a seed and a short automated
// game with it are pinned here, so a change in the arithmetic (the random source, the physics, the
// roll timing, the level draw) is caught. When the content or the rules change on purpose, the
// pins are read again from what the test prints on failure.

#include "Data/DataGame.h"
#include "Services/PersistentProgress/IPersistentProgressService.h"
#include "app/AutoPlayer.h"
#include "app/GameSetup.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/Random.h"
#include "engine/di/Contexts.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Exact, in hexadecimal floating point: a change in the last bit shows.
std::string Exact(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%a", static_cast<double>(value));
    return text;
}

TEST(Determinism, TheFirstDrawsOfASeedArePinned) {
    Engine::Random random;
    random.Seed(20240611);
    std::vector<std::string> draws;
    for (int i = 0; i < 3; ++i) {
        draws.push_back(Exact(random.Value()));
    }
    for (int i = 0; i < 3; ++i) {
        draws.push_back(std::to_string(random.RangeInclusive(1, 15)));
    }
    draws.push_back(Exact(random.Range(-2.0f, 2.0f)));
    const Engine::Vec2 p = random.InsideUnitCircle();
    draws.push_back(Exact(p.x) + " " + Exact(p.y));
    const std::vector<std::string> pinned = {
        // Value(), three times
        "0x1.0fde46p-1",
        "0x1.9ec2d2p-1",
        "0x1.b96f3ap-3",
        // RangeInclusive(1, 15), three times
        "1",
        "12",
        "10",
        // Range(-2, 2)
        "-0x1.17d174p+0",
        // InsideUnitCircle()
        "-0x1.8aa71cp-2 0x1.16e99p-2",
    };
    EXPECT_EQ(draws, pinned);
}

// Four levels from a save at the end of the authored ones: the first is the saved level 50, the
// last authored one; the next three are drawn at random with the seed.
TEST(Determinism, AShortAutomatedGameOfASeedIsPinned) {
    Testing::TestWorld tw(Testing::TestWorld::DefaultDt, 7);
    std::filesystem::create_directories(tw.TempDir() / "Data");
    std::ofstream(tw.TempDir() / "Data" / "SaveData.json")
        << R"({"DataLevels":{"CurrentLevel":50,"CountFinishLevel":50},"CountCoin":100})";
    tw->GetApplication().SetContentPath(Testing::ContentDir());
    tw->GetApplication().SetPersistentDataPath(tw.TempDir());
    Engine::AssetSystem& assets = Engine::AssetSystem::AddTo(tw.World());
    App::GameSetup::RegisterTypes(tw.World(), assets);
    App::GameSetup::InstallServices(tw.World());
    assets.LoadScene(App::GameSetup::FirstScene(tw.World()));
    std::ostringstream lines;
    App::AutoPlayer& player = App::AutoPlayer::AddTo(tw.World(), 4, lines);
    for (int frame = 0; frame < 60 * 240 && !player.Done(); ++frame) {
        assets.WaitForWorker();
        tw.Step();
    }
    ASSERT_TRUE(player.Done());
    ASSERT_FALSE(player.Failed()) << lines.str();
    const Data::DataGame& progress =
        *Engine::DI::Contexts::Of(tw.World())
             .Project()
             ->Resolve<Services::PersistentProgress::IPersistentProgressService>()
             .Progress();
    std::ostringstream outcome;
    outcome << lines.str() << "next " << progress.DataLevels->CurrentLevel << ", won "
            << progress.DataLevels->CountFinishLevel << ", coins " << progress.CountCoin << ", frame "
            << tw->GetTime().FrameCount() << "\n";
    EXPECT_EQ(outcome.str(),
              "template 50, level 51, rolls 11, coins 11, frames 1838\n"
              "template 16, level 52, rolls 6, coins 6, frames 1403\n"
              "template 12, level 53, rolls 6, coins 6, frames 1104\n"
              "template 33, level 54, rolls 6, coins 6, frames 1041\n"
              "next 36, won 54, coins 129, frame 5401\n");
}

}  // namespace
