// The level table refuses what would make a broken level, naming the line and the fault.

#include "tools/levelgen/LevelTable.h"
#include "tools/levelgen/LevelWriter.h"

#include <gtest/gtest.h>

namespace {

using Tools::LevelGen::ParseLevelTable;

struct BadTable {
    const char* Name;
    const char* Text;
    const char* Mentions;
};

class BadTables : public ::testing::TestWithParam<BadTable> {};

TEST_P(BadTables, AreRefusedWithTheLineAndTheReason) {
    try {
        ParseLevelTable(GetParam().Text, "levels.txt");
        FAIL() << "accepted";
    } catch (const Tools::LevelGen::TableError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().Mentions), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadTables,
    ::testing::Values(
        BadTable{"OutOfOrder", "level 2\nroll 0 0 0 table 3\n", "levels.txt:1: levels must be numbered"},
        BadTable{"OffTheTable", "level 1\nroll 0 0 0 table 9\n", "levels.txt:2: the roll's path leaves"},
        BadTable{"Floating", "level 1\nroll 0 0 0 r1 3\n", "levels.txt:2: nothing holds this roll up"},
        BadTable{"ThroughABlock", "level 1\nblock 0 2 1 1 0.6\nroll 0 -2 0 table 5\n",
                 "levels.txt:3: the roll's path runs into the block of line 2"},
        BadTable{"NotANumber", "level 1\nroll 0 zero 0 table 3\n", "z 'zero' is not a number"},
        BadTable{"UnknownLine", "level 1\ncabin 0 0\n", "unknown line kind 'cabin'"},
        BadTable{"NoRolls", "level 1 empty\n", "level 1 has no rolls"},
        BadTable{"Empty", "# nothing\n", "no levels"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LevelTable, StacksBlocksAndCommentsAreRead) {
    const auto levels = ParseLevelTable(
        "# two\nlevel 1 a stack\nroll 0 0 0 table 4 12  # the base\nroll 0 0 90 r1 3\n"
        "block 3 -3 0.6 0.6 0.6\nroll 3 -3 180 0.6 2\n",
        "levels.txt");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].Title, "a stack");
    ASSERT_EQ(levels[0].Rolls.size(), 3u);
    EXPECT_EQ(levels[0].Rolls[0].StartFrame, 12);
    EXPECT_FLOAT_EQ(levels[0].Rolls[1].Height, 0.88f);
    // The raised roll on the block leaves it after 0.3 of its 2 units (the block's half size).
    EXPECT_NEAR(Tools::LevelGen::SupportRunOut(levels[0], levels[0].Rolls[2]), 0.32f, 0.03f);
}

TEST(LevelWriter, GeneratesOneTemplatePerLevelAndSharesControllersOfTheSameMotion) {
    const auto levels = ParseLevelTable(
        "level 1\nroll -2 0 0 table 3\nroll 2 0 0 table 3\nlevel 2\nroll 0 0 0 table 4\n", "levels.txt");
    const auto content = Tools::LevelGen::Generate(levels);
    EXPECT_TRUE(content.Files.contains("Levels/Level 1.prefab.json"));
    EXPECT_TRUE(content.Files.contains("Levels/Level 2.prefab.json"));
    EXPECT_EQ(content.Files.size(), 4u);  // two levels, two distinct motions
    EXPECT_EQ(Tools::LevelGen::StableId("Levels/Level 1.prefab"),
              Tools::LevelGen::StableId("Levels/Level 1.prefab"));
    EXPECT_NE(Tools::LevelGen::StableId("Levels/Level 1.prefab"),
              Tools::LevelGen::StableId("Levels/Level 2.prefab"));
}

}  // namespace
