// Static data that would make the random level draw spin for ever is refused with a reason.

#include "Services/AssetManagement/AssetAddress.h"
#include "StaticData/Infrastructure/StaticDataLevels.h"

#include <gtest/gtest.h>

namespace {

// Checks the rules for usable level data and the spelling of level addresses, without loading any
// content. Each table row fills a StaticDataLevels record in memory, and Problem() must return an
// empty string for sound data or a text that names the wrong value. The address tests go both
// ways, from number to address and back.
struct LevelsCase {
    const char* Name;
    std::int32_t Total;
    std::vector<std::int32_t> Tutorials;
    const char* ProblemMentions;  // "" when the data is sound
};

class LevelsData : public ::testing::TestWithParam<LevelsCase> {};

TEST_P(LevelsData, ProblemNamesTheWrongValue) {
    StaticData::Infrastructure::StaticDataLevels levels;
    levels.TotalLevels = GetParam().Total;
    levels.LevelsWithTutorial = GetParam().Tutorials;
    const std::string problem = levels.Problem();
    if (std::string(GetParam().ProblemMentions).empty()) {
        EXPECT_EQ(problem, "");
    } else {
        // Only a piece of the text is matched, so the wording around it may change.
        EXPECT_NE(problem.find(GetParam().ProblemMentions), std::string::npos) << problem;
    }
}

// Tutorials must lie within 1..Total, must not repeat and must leave a level to draw: {1, 2} of 3
// leaves level 3, {1, 2} of 2 leaves none.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelsData,
    ::testing::Values(LevelsCase{"Sound", 15, {1, 2}, ""}, LevelsCase{"NoTutorials", 1, {}, ""},
                      LevelsCase{"ThreeWithTwoTutorials", 3, {1, 2}, ""},
                      LevelsCase{"NoLevels", 0, {}, "TotalLevels is 0"},
                      LevelsCase{"TutorialTooHigh", 5, {1, 6}, "LevelsWithTutorial[1] is 6"},
                      LevelsCase{"TutorialZero", 5, {0}, "LevelsWithTutorial[0] is 0"},
                      LevelsCase{"Repeated", 5, {2, 2}, "repeats level 2"},
                      LevelsCase{"AllTutorials", 2, {1, 2}, "all 2 levels are tutorials"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(AssetAddress, LevelAddressesHaveNoLeadingZeros) {
    EXPECT_EQ(Services::AssetManagement::AssetAddress::GetLevelAssetAddress(1), "Levels/Level 1.prefab");
    EXPECT_EQ(Services::AssetManagement::AssetAddress::GetLevelAssetAddress(12), "Levels/Level 12.prefab");
}

// The level checker reads level numbers back from catalog addresses: only the exact spelling counts.
TEST(AssetAddress, OnlyALevelTemplatesExactAddressNamesALevel) {
    using Services::AssetManagement::AssetAddress;
    EXPECT_EQ(AssetAddress::LevelOfAddress("Levels/Level 12.prefab"), 12);
    EXPECT_EQ(AssetAddress::LevelOfAddress("Levels/Level -3.prefab"), -3)
        << "out of range, for the checker to say";
    // "Level 012" could be read as 12, but 12 is written back without the zero, so the two
    // spellings differ and it counts as no level.
    for (const char* other : {"Levels/Level 012.prefab", "Levels/Level 1.prefab.json",
                              "Levels/Level 1.prefabs", "Levels/Level .prefab", "Scenes"}) {
        EXPECT_EQ(AssetAddress::LevelOfAddress(other), std::nullopt) << other;
    }
}

}  // namespace
