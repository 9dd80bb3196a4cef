// The three records load one after the other, and level data that would hang the level draw is
// refused with the file and the value named.

#include "Services/StaticData/StaticDataService.h"
#include "engine/core/ContentError.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(StaticDataService, LoadsTheRecordsOneAfterTheOther) {
    Testing::GameFixture f;
    Services::StaticData::StaticDataService service(*f.assets);
    EXPECT_EQ(service.Scenes(), nullptr);
    Engine::Task<void> load = service.LoadAsync();
    std::vector<std::size_t> loadsSeen;
    ASSERT_TRUE(f.StepUntil([&] {
        loadsSeen.push_back(f.assets->LoadCount());
        return load.IsDone();
    }));
    load.Result();
    ASSERT_NE(service.Scenes(), nullptr);
    EXPECT_EQ(service.Scenes()->InitialScene, "Start");
    EXPECT_EQ(service.DataLevels()->TotalLevels, 3);
    EXPECT_FLOAT_EQ(service.DataToiletRollAnimationSettings()->AnimatorSpeed, 1.5f);
    // Each frame saw at most one more load started: no load began before the previous had ended.
    for (std::size_t i = 1; i < loadsSeen.size(); ++i) {
        EXPECT_LE(loadsSeen[i] - loadsSeen[i - 1], 1u);
    }
    EXPECT_EQ(loadsSeen.back(), 3u);
}

TEST(StaticDataService, LevelDataThatWouldHangTheDrawIsAContentError) {
    // A content directory whose DataLevels lists a tutorial level above TotalLevels.
    Testing::TestWorld scratch;
    const auto dir = scratch.TempDir();
    std::filesystem::copy(Testing::FixturesDir() / "game", dir, std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(dir / "Broken" / "DataLevels.json", dir / "StaticData" / "DataLevels.json",
                               std::filesystem::copy_options::overwrite_existing);
    Testing::GameFixture f(dir);
    Services::StaticData::StaticDataService service(*f.assets);
    Engine::Task<void> load = service.LoadAsync();
    ASSERT_TRUE(f.StepUntil([&] { return load.IsDone(); }));
    try {
        load.Result();
        FAIL() << "broken level data was accepted";
    } catch (const Engine::ContentError& e) {
        EXPECT_STREQ(
            e.what(),
            "StaticData/DataLevels.json: /fields/LevelsWithTutorial/1: LevelsWithTutorial[1] is 4; tutorial "
            "levels must lie within 1..3");
    }
    EXPECT_EQ(service.DataToiletRollAnimationSettings(), nullptr) << "the chain stops at the fault";
}

}  // namespace
