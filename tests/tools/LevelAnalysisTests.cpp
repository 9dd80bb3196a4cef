// The generator plays a level with the game's rules and measures it; it refuses what would look
// wrong on the table, and a difficulty curve that goes flat.

#include "tools/levelgen/LevelAnalysis.h"
#include "tools/levelgen/LevelRules.h"
#include "tools/levelgen/LevelTable.h"
#include "tools/levelgen/LevelWriter.h"
#include "tools/levelgen/RollSweep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Tools::LevelGen;

LevelRow One(const std::string& rows) {
    return ParseLevelTable("level 1\n" + rows, "levels.txt").front();
}

// A roll on another: the bottom one, tapped first, runs into it at once.
const char* const Stack = "roll 0 0 0 table 4\nroll 0 0 180 r1 3\n";
// A roll on a block just beside the start of a table roll's path, rolling away from it.
const char* const Gate = "roll 0 -4 0 table 8\nblock 0.95 -3 0.8 0.4 0.6\nroll 0.75 -3 90 0.6 2\n";
// A roll on a block whose path crosses a table roll's path; neither rests in the other's way, so
// only their timing can make the table roll back up.
// A roll on a higher block beside the gate's path, just after the gate leaves its block.
const char* const Gate2 = "block 1.9 -2.25 0.4 0.4 1.0\nroll 1.9 -2.25 0 1.0 2\n";
const char* const Crossing = "roll 0 -4 0 table 8\nblock -2 0 0.6 0.6 0.6\nroll -2 0 90 0.6 4\n";

TEST(LevelAnalysis, AStackIsOneDependencyWithTheBottomRollATrap) {
    const LevelMetrics m = AnalyseLevel(One(Stack));
    ASSERT_EQ(m.Dependencies.size(), 1u);
    EXPECT_EQ(m.Dependencies[0].Before, 2);
    EXPECT_EQ(m.Dependencies[0].After, 1);
    EXPECT_TRUE(m.Dependencies[0].Stack);
    EXPECT_EQ(m.Traps, std::vector<int>{1});
    EXPECT_EQ(m.Gates, 0);
    EXPECT_TRUE(m.Timing.empty());
    EXPECT_EQ(m.ChainDepth, 2);
    EXPECT_EQ(m.Order, (std::vector<int>{2, 1}));
}

TEST(LevelAnalysis, ARaisedRollBesideAPathIsAGate) {
    const LevelMetrics m = AnalyseLevel(One(Gate));
    ASSERT_EQ(m.Dependencies.size(), 1u);
    EXPECT_EQ(m.Dependencies[0].Before, 2);
    EXPECT_EQ(m.Dependencies[0].After, 1);
    EXPECT_FALSE(m.Dependencies[0].Stack);
    EXPECT_EQ(m.Gates, 1);
    EXPECT_EQ(m.Traps, std::vector<int>{1});
    EXPECT_EQ(m.ChainDepth, 2);
    EXPECT_TRUE(m.Timing.empty());
}

TEST(LevelAnalysis, AChainIsAsDeepAsItsRolls) {
    // The gate of the table roll is itself held by a roll on a higher block beside its own start.
    const LevelMetrics m = AnalyseLevel(One(std::string(Gate) + Gate2));
    EXPECT_EQ(m.ChainDepth, 3) << "the high gate, the low gate, the table roll";
    EXPECT_EQ(m.Order, (std::vector<int>{3, 2, 1}));
}

TEST(LevelAnalysis, ARaisedRollCrossingAPathIsATimingDependencyOnly) {
    const LevelRow level = One(Crossing);
    const LevelMetrics m = AnalyseLevel(level);
    EXPECT_TRUE(m.Dependencies.empty());
    EXPECT_TRUE(m.Traps.empty());
    ASSERT_EQ(m.Timing.size(), 1u);
    EXPECT_EQ(m.Timing[0].Moving, 2);
    EXPECT_EQ(m.Timing[0].Blocked, 1);
    EXPECT_EQ(m.ChainDepth, 1);
    // The table roll reaches the crossing after 1.67 s, the raised roll after 0.83 s: tapped
    // together they miss each other; the raised one tapped 0.83 s late meets the table roll there.
    struct Case {
        std::vector<float> Taps;
        int Blocker;
    };
    for (const Case& c :
         {Case{{0.0f, 0.0f}, 0}, Case{{0.0f, 0.83f}, 2}, Case{{0.0f, -1.0f}, 0}, Case{{3.0f, 0.0f}, 0}}) {
        EXPECT_EQ(FirstBlocker(level, 1, c.Taps), c.Blocker) << c.Taps[0] << " " << c.Taps[1];
    }
}

TEST(LevelAnalysis, ARaisedRollNearAPathThatBlocksNothingIsADecoy) {
    // A table roll rolling away from the camera and a roll on a block beside its start, rolling
    // away from it: in the path's edge it is a gate, a hand's width aside a decoy, far off neither.
    struct Case {
        float X;
        bool Gate;
        bool Decoy;
    };
    for (const Case& c : {Case{0.75f, true, false}, Case{1.4f, false, true}, Case{3.0f, false, false}}) {
        const std::string x = std::to_string(c.X);
        const LevelMetrics m = AnalyseLevel(
            One("roll 0 -4 0 table 8\nblock " + x + " -3 0.4 0.4 0.6\nroll " + x + " -3 90 0.6 1\n"));
        EXPECT_EQ(m.Gates, c.Gate ? 1 : 0) << "x " << c.X;
        EXPECT_EQ(m.Decoys, c.Decoy ? std::vector<int>{2} : std::vector<int>{}) << "x " << c.X;
    }
    // A stack's top roll blocks its base: never a decoy.
    EXPECT_TRUE(AnalyseLevel(One(Stack)).Decoys.empty());
}

TEST(RollSweep, FollowsTheHeightsOfTheGeneratedClip) {
    const LevelRow level = One("block 0 0 0.6 0.6 0.6\nroll 0 0 0 0.6 4.8 30\n");
    const RollSweep sweep(level, level.Rolls[0]);
    const auto content = Generate({level});
    const nlohmann::ordered_json* clip = nullptr;
    for (const auto& [file, json] : content.Files) {
        if (file.rfind("Rolls/", 0) == 0) {
            clip = &json["clips"][0];
        }
    }
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR((*clip)["length"].get<float>(), sweep.Seconds(), 1e-3f);
    EXPECT_NEAR(sweep.RestTime(), 0.5f, 1e-4f);  // frame 30 of 2 s
    int keys = 0;
    for (const auto& curve : (*clip)["curves"]) {
        if (curve["path"] == "Model" && curve["property"] == "localPosition.y") {
            for (const auto& key : curve["keys"]) {
                const float n = key["time"].get<float>() / sweep.Seconds();
                EXPECT_NEAR(sweep.LiftAt(n), key["value"].get<float>(), 2e-3f) << "at " << n;
                ++keys;
            }
        }
    }
    EXPECT_GE(keys, 3) << "the raised roll's clip drops it to the table";
}

struct BadLevel {
    const char* Name;
    const char* Rows;
    const char* Mentions;
};

class LevelsThatLookWrong : public ::testing::TestWithParam<BadLevel> {};

TEST_P(LevelsThatLookWrong, AreRefusedWithTheLine) {
    try {
        ParseLevelTable(std::string("level 1\n") + GetParam().Rows, "levels.txt");
        FAIL() << "accepted";
    } catch (const TableError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().Mentions), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LevelsThatLookWrong,
    ::testing::Values(
        BadLevel{"ThroughARollOfItsOwnHeight", "roll 0 -4 0 table 8\nroll 0 1 90 table 3\n",
                 "levels.txt:2: the roll rolls through the roll of line 3, which rests at its own height"},
        BadLevel{"ThroughALowerRoll", "block 0 -4 0.6 0.6 0.6\nroll 0 -4 0 0.6 6\nroll 0 0 90 table 3\n",
                 "levels.txt:3: the roll rolls through the roll of line 4, which rests lower"},
        BadLevel{"AGateThatMisses", "roll 0 -4 0 table 8\nblock 1.1 -3 0.6 0.6 0.6\nroll 1.1 -3 90 0.6 2\n",
                 "levels.txt:2: the path passes the roll of line 4 by"},
        BadLevel{"AGateThatGrazes", "roll 0 -4 0 table 8\nblock 0.92 -3 0.4 0.4 0.6\nroll 0.92 -3 90 0.6 2\n",
                 "levels.txt:2: the path only grazes the roll of line 4"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LevelRules, AGateClearlyAsideOrAStackIsAccepted) {
    EXPECT_NO_THROW(One(Stack));
    EXPECT_NO_THROW(One(Gate));
    EXPECT_NO_THROW(One("roll 0 -4 0 table 8\nblock 1.6 -3 0.6 0.6 0.6\nroll 1.6 -3 90 0.6 2\n"));
}

struct BadCurve {
    const char* Name;
    int Levels;  // the table's length; every level but `Faulty` is a gate
    int Faulty;
    const char* Rows;  // the faulty level's rolls
    const char* Mentions;
};

class FlatCurves : public ::testing::TestWithParam<BadCurve> {};

TEST_P(FlatCurves, AreRefusedNamingTheLevel) {
    const BadCurve& c = GetParam();
    std::string table;
    for (int n = 1; n <= c.Levels; ++n) {
        table += "level " + std::to_string(n) + "\n" +
                 (n == c.Faulty ? std::string(c.Rows) : std::string(Gate) + Gate2);
    }
    const auto levels = ParseLevelTable(table, "levels.txt");
    std::vector<LevelMetrics> metrics;
    for (const LevelRow& level : levels) {
        metrics.push_back(AnalyseLevel(level));
    }
    try {
        CheckDifficultyCurve(levels, metrics, "levels.txt");
        FAIL() << "accepted";
    } catch (const TableError& e) {
        const std::string line =
            "levels.txt:" + std::to_string(levels[static_cast<std::size_t>(c.Faulty - 1)].Line);
        EXPECT_NE(std::string(e.what()).find(line + ": level " + std::to_string(c.Faulty) + " " + c.Mentions),
                  std::string::npos)
            << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FlatCurves,
    ::testing::Values(BadCurve{"NoOrderFromLevelThree", 5, 3, "roll -2 0 0 table 3\nroll 2 0 0 table 3\n",
                               "has no order"},
                      BadCurve{"OnlyStacksFromLevelFive", 5, 5, Stack, "has no dependency but plain stacks"},
                      BadCurve{"AShallowChainAtTheEnd", 20, 15, Gate, "is one of the last ten"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LevelRules, ATutorialAndAShortTableKeepTheirFreedom) {
    const auto levels = ParseLevelTable(
        "level 1\nroll 0 0 0 table 3\nstep 1\nlevel 2\nroll 0 0 0 table 3\n"
        "level 3\nroll 0 0 0 table 4\nroll 0 0 180 r1 3\nstep 2 blocked 1\nstep 1\n",
        "levels.txt");
    std::vector<LevelMetrics> metrics;
    for (const LevelRow& level : levels) {
        metrics.push_back(AnalyseLevel(level));
    }
    EXPECT_NO_THROW(CheckDifficultyCurve(levels, metrics, "levels.txt"));
}

}  // namespace
