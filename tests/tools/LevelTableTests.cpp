// The level table refuses what would make a broken level, naming the line and the fault.

#include "tools/levelgen/LevelTable.h"
#include "tools/levelgen/LevelWriter.h"
#include "tools/levelgen/RollGeometry.h"
#include "tools/levelgen/StickmanAnimation.h"
#include "tools/levelgen/StickmanSkeleton.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Tools::LevelGen::ParseLevelTable;

// A table with one fault, and a piece of the message that must name it.
struct BadTable {
    const char* Name;
    const char* Text;
    const char* Mentions;
};

class BadTables : public ::testing::TestWithParam<BadTable> {};

// The parser must throw a TableError; an accepted table fails the test, and so does an exception
// of another type, which this catch lets through.
TEST_P(BadTables, AreRefusedWithTheLineAndTheReason) {
    try {
        ParseLevelTable(GetParam().Text, "levels.txt");
        FAIL() << "accepted";
    } catch (const Tools::LevelGen::TableError& e) {
        // A partial match: cases whose expected text starts with levels.txt and a number pin the
        // line as well, the others only the reason.
        EXPECT_NE(std::string(e.what()).find(GetParam().Mentions), std::string::npos) << e.what();
    }
}

// Each table should break a single rule, since another fault met first would change the message.
// ThroughABlock: the block is 1 deep around z 2, so it spans z 1.5 to 2.5, and the roll running
// from z -2 to 3 meets it. Floating: r1 asks to rest on roll 1, but the row is itself roll 1.
// LaterTargetLeftFree: step 1 would have to block roll 2, because the next step waits for it. When
// a fault involves two rows, the message starts with one line and names the other in its text.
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
        BadTable{"CabinOffTheTable", "level 1\nstickman 0 -2 0 table 5\n",
                 "levels.txt:2: the stick figure's cabin stands off the table"},
        BadTable{"RollThroughAFigure", "level 1\nstickman 0 -5 0 table 3\nroll -3 0 90 table 6\n",
                 "levels.txt:2: the roll of line 3 rolls through this roll's stick figure"},
        BadTable{"RollThrownThroughACabin", "level 1\nstickman 0 -5 0 table 3\nroll 0 5.3 0 table 0.6\n",
                 "levels.txt:2: the roll of line 3 is thrown through this roll's stick figure"},
        BadTable{"RollHiddenBehindACabin",
                 "level 1\nstickman -2.4 -5.5 0 table 4.2\nroll -4 4.2 90 table 1\n",
                 "levels.txt:2: the roll of line 3 rests behind this roll's stick figure's cabin"},
        BadTable{"BlockBeforeACabin", "level 1\nstickman 0 -5 0 table 3\nblock 0 1 0.6 0.6 0.6\n",
                 "levels.txt:2: the block of line 3 stands where this roll's stick figure walks"},
        BadTable{"FiguresOnOneSpot", "level 1\nstickman -1 -5 0 table 3\nstickman 1 -5 0 table 3\n",
                 "levels.txt:2: this roll's stick figure and the one of line 3 would share their ground"},
        BadTable{"StickmanRollStillRaisedAtItsEnd",
                 "level 1\nblock 0 -4 0.6 0.6 0.6\nstickman 0 -4 0 0.6 0.8\n",
                 "levels.txt:3: a stickman roll must come down to the table"},
        BadTable{"StepOfAMissingRoll", "level 1\nroll 0 0 0 table 3\nstep 1 blocked 2 : Tap\n",
                 "levels.txt:3: the step names roll 2, but level 1 has rolls 1 to 1"},
        BadTable{"LaterTargetLeftFree",
                 "level 1\nroll -2 0 0 table 3\nroll 2 0 0 table 3\nstep 1 : One\nstep 2 : Two\n",
                 "levels.txt:4: roll 2 waits for the step of line 5 but this step leaves it free"},
        BadTable{"TargetTwice", "level 1\nroll 0 0 0 table 3\nstep 1 blocked all\nstep 1\n",
                 "levels.txt:4: roll 1 is already the target of the step of line 3"},
        BadTable{"StepWithoutATarget", "level 1\nroll 0 0 0 table 3\nstep : Tap\n",
                 "levels.txt:3: expected: step"},
        BadTable{"BlockedWithoutRolls", "level 1\nroll 0 0 0 table 3\nstep 1 blocked\n", "expected: step"},
        BadTable{"PartOfARoll", "level 1\nroll 0 0 0 table 3\nstep 1.5\n",
                 "target roll '1.5' is not a whole"},
        BadTable{"Empty", "# nothing\n", "no levels"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Row fields run x, z, heading, height, length and an optional start frame. The height is the word
// table, a number, or r1 for resting on roll 1.
TEST(LevelTable, StacksBlocksAndCommentsAreRead) {
    const auto levels = ParseLevelTable(
        "# two\nlevel 1 a stack\nroll 0 0 0 table 4 12  # the base\nroll 0 0 90 r1 3\n"
        "block 3 -3 0.6 0.6 0.6\nroll 3 -3 180 0.6 2\n",
        "levels.txt");
    ASSERT_EQ(levels.size(), 1u);
    // The rest of the level line after its number is the title.
    EXPECT_EQ(levels[0].Title, "a stack");
    ASSERT_EQ(levels[0].Rolls.size(), 3u);
    // The trailing 12 is the start frame; the comment after it on the same row is dropped.
    EXPECT_EQ(levels[0].Rolls[0].StartFrame, 12);
    // Resting on roll 1, which lies on the table, puts this roll one stack step up.
    EXPECT_FLOAT_EQ(levels[0].Rolls[1].Height, Tools::LevelGen::RollGeometry::StackStep);
    // The raised roll on the block leaves it after 0.3 of its 2 units (the block's half size).
    EXPECT_NEAR(Tools::LevelGen::SupportRunOut(levels[0], levels[0].Rolls[2]), 0.32f, 0.03f);
}

// The two rolls of level 1 differ only in where they stand. Both run 3 units on the table, so they
// share one motion, while the roll of length 4 in level 2 needs its own.
TEST(LevelWriter, GeneratesOneTemplatePerLevelAndSharesControllersOfTheSameMotion) {
    const auto levels = ParseLevelTable(
        "level 1\nroll -2 0 0 table 3\nroll 2 0 0 table 3\nlevel 2\nroll 0 0 0 table 4\n", "levels.txt");
    const auto content = Tools::LevelGen::Generate(levels);
    EXPECT_TRUE(content.Files.contains("Levels/Level 1.prefab.json"));
    EXPECT_TRUE(content.Files.contains("Levels/Level 2.prefab.json"));
    // The exact count also shows that a table without stickman rows gets no character files.
    EXPECT_EQ(content.Files.size(), 4u);  // two levels, two distinct motions
    // The id depends on the path alone: asking twice gives the same id, and another path gives a
    // different one.
    EXPECT_EQ(Tools::LevelGen::StableId("Levels/Level 1.prefab"),
              Tools::LevelGen::StableId("Levels/Level 1.prefab"));
    EXPECT_NE(Tools::LevelGen::StableId("Levels/Level 1.prefab"),
              Tools::LevelGen::StableId("Levels/Level 2.prefab"));
}

// Roll 1 starts at z -4.5 with heading 0 and length 4, so it ends at z -0.5. Roll 2 is a plain
// roll, there to show that only the stickman row gets a figure.
TEST(LevelWriter, AStickmanRowIsARollWithItsFigureWaitingAtTheEndOfItsPath) {
    const auto levels =
        ParseLevelTable("level 1\nstickman 1 -4.5 0 table 4\nroll -3 -4 0 table 6\n", "levels.txt");
    ASSERT_TRUE(levels[0].Rolls[0].Stickman);
    EXPECT_FALSE(levels[0].Rolls[1].Stickman);
    const auto content = Tools::LevelGen::Generate(levels);
    ASSERT_TRUE(content.Files.contains("Characters/Stickman.controller.json"));
    ASSERT_TRUE(content.Files.contains("Characters/Bio Toilet.controller.json"));
    // A reference into content, which must therefore outlive it and the figure pointer taken
    // below.
    const auto& objects = content.Files.at("Levels/Level 1.prefab.json")["objects"];
    int stickmanRolls = 0;
    const nlohmann::ordered_json* figure = nullptr;
    // Counts the stickman rolls and remembers the object that carries the Stickman component,
    // found by component type rather than by object name.
    for (const auto& o : objects) {
        for (const auto& c : o["components"]) {
            stickmanRolls += c["type"] == "ToiletRollStickman" ? 1 : 0;
            figure = c["type"] == "Stickman" ? &o : figure;
        }
    }
    EXPECT_EQ(stickmanRolls, 1);
    // An assert, because the lines below dereference the pointer.
    ASSERT_NE(figure, nullptr);
    // The path ends at z = -0.5; the figure stands 0.8 further on, turned to face the roll.
    const auto& t = (*figure)["transform"];
    EXPECT_NEAR(t["position"][0].get<float>(), 1.0f, 1e-3f);
    EXPECT_NEAR(t["position"][2].get<float>(), 0.3f, 1e-3f);
    EXPECT_NEAR(t["rotation"][1].get<float>(), 180.0f, 1e-3f);
    EXPECT_EQ((*figure)["layer"], 2) << "taps pass the figure to the rolls behind it";
}

// Posed at every frame of every clip: where the hands hold the roll, they are at its ends (the
// arms reach), and the roll that the figure takes waits where it lies until the hands have closed.
TEST(StickmanAnimation, TheHandsReachTheRollsEndsAndTheRollWaitsForTheGrab) {
    const Tools::LevelGen::StickmanSkeleton skeleton;
    for (const auto& clip : Tools::LevelGen::StickmanClips()) {
        // Clips run at 30 frames a second. Rounding matters because the product may land just
        // below a whole number, and cutting it off would lose the last frame. Grab_Roll's 39
        // frames are 1.3 seconds.
        const int frames = static_cast<int>(std::lround(clip.Length * 30.0f));
        if (clip.Name == "Grab_Roll") {
            EXPECT_EQ(frames, 39);
        }
        // The last frame is included, so both end poses of a clip are checked.
        for (int f = 0; f <= frames; ++f) {
            // The pose holds the clip's values at that time, and Solve turns it into a skeleton
            // from which PointOf reads named points.
            const auto pose = clip.PoseAt(static_cast<float>(f) / 30.0f);
            const auto solved = skeleton.Solve(pose);
            const glm::vec3 carry = skeleton.PointOf(solved, "Carry");
            // Only a full hold is checked; below 1 the hands need not be at the roll's ends.
            if (pose.HandsOnRoll >= 1.0f) {
                // The unit vector from the left hand to the right one. Its y is the sine of the
                // tilt, so the 0.2 allowed below is about 11.5 degrees.
                const glm::vec3 across =
                    glm::normalize(skeleton.PointOf(solved, "Hand R") - skeleton.PointOf(solved, "Hand L"));
                for (const char* hand : {"Hand L", "Hand R"}) {
                    // GripSpan is compared with the distance from the carrying point to one hand,
                    // not from hand to hand. Each hand may be off by less than 0.03 either way.
                    const float off =
                        std::abs(glm::distance(skeleton.PointOf(solved, hand), carry) - pose.GripSpan);
                    EXPECT_LT(off, 0.03f)
                        << clip.Name << " frame " << f << ": " << hand << " misses the roll";
                }
                EXPECT_LT(std::abs(across.y), 0.2f)
                    << clip.Name << " frame " << f << ": the roll is held level";
            }
            // Frame 18 is 0.6 seconds into the clip. Up to then the carrying point has to stay on
            // the grip point, or the roll would move before it is taken.
            if (clip.Name == "Grab_Roll" && f <= 18) {
                EXPECT_LT(glm::distance(carry, skeleton.PointOf(solved, "Grip")), 1e-3f)
                    << "frame " << f << ": the carrying bone is where the roll lies";
            }
        }
    }
}

// A two-step tutorial: the top roll of a stack first (the bottom one blocked), then the bottom.
class TutorialTable : public ::testing::Test {
protected:
    using Json = nlohmann::ordered_json;
    // Roll 1 is the bottom roll and roll 2 lies on it, facing the other way. The second step has
    // neither blocked rolls nor text, so the tests can compare a full step with a bare one.
    std::vector<Tools::LevelGen::LevelRow> Levels = ParseLevelTable(
        "level 1\nroll 0 -3 0 table 7\nroll 0 -3 180 r1 2.5\n"
        "step 2 blocked all :  Top roll first!  # the rule\nstep 1\n",
        "levels.txt");
    // Built from Levels, so it must be declared after it: members are initialised in that order.
    // The objects are copied out because Generate's result is gone at the end of the line. The
    // lookups below return references into this copy.
    Json Objects = Tools::LevelGen::Generate(Levels).Files.at("Levels/Level 1.prefab.json")["objects"];

    // Finds the object with this name, or a later one of the same name: nth counts down only on a
    // match, so 1 gives the second. A missing object throws, which fails the test with the name in
    // the message.
    const Json& Named(const std::string& name, int nth = 0) const {
        for (const Json& o : Objects) {
            if (o["name"] == name && nth-- == 0) {
                return o;
            }
        }
        throw std::runtime_error("no object " + name);
    }
    // Returns the first component of the type on this object and throws when there is none, so
    // callers can index the result directly.
    const Json& Component(const Json& object, const std::string& type) const {
        for (const Json& c : object["components"]) {
            if (c["type"] == type) {
                return c;
            }
        }
        throw std::runtime_error(object["name"].get<std::string>() + " has no " + type);
    }
    // Finds the object that has this id itself or holds a component with it. References in the
    // prefab may point to either, and callers get the object in both cases, from which Component
    // picks the part they need.
    const Json& ById(int id) const {
        for (const Json& o : Objects) {
            if (o["id"] == id) {
                return o;
            }
            for (const Json& c : o["components"]) {
                // A component without an id counts as 0, so the lookup passes over it as long as
                // the id asked for is not 0.
                if (c.value("id", 0) == id) {
                    return o;
                }
            }
        }
        throw std::runtime_error("no id " + std::to_string(id));
    }
};

TEST_F(TutorialTable, StepsAreReadWithTheirTextAndEveryRollForBlockedAll) {
    const auto& steps = Levels[0].Steps;
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].Target, 2);
    // The word all stands for every roll of the level, the step's own target included.
    EXPECT_EQ(steps[0].Blocked, (std::vector<int>{1, 2}));
    // The table has two spaces before the text and a comment after it; both are stripped.
    EXPECT_EQ(steps[0].Text, "Top roll first!");
    EXPECT_TRUE(steps[1].Blocked.empty());
    EXPECT_EQ(steps[1].Text, "");
}

// Follows the ids from the Tutorial object to each step, and from the step to its panel and
// pointer, so a reference that leads nowhere throws in ById.
TEST_F(TutorialTable, TheTutorialWaitsForTheNamedRollsWithTheirPointersAndPanels) {
    const Json& tutorial = Component(Named("Tutorial"), "TutorialLevel");
    ASSERT_EQ(tutorial["_steps"].size(), 2u);
    // These are ids of the ToiletRoll components, not of the objects that hold them, as the steps
    // refer to the components.
    const int roll1 = Component(Named("Roll 1"), "ToiletRoll")["id"];
    const int roll2 = Component(Named("Roll 2"), "ToiletRoll")["id"];

    const Json& first = Component(ById(tutorial["_steps"][0]), "StepTutorialWaitClick");
    EXPECT_EQ(first["_target"], roll2);
    // Json arrays compare in order, so the blocked rolls must be written by ascending roll number.
    EXPECT_EQ(first["_disabledObjects"], Json::array({roll1, roll2}));
    const Json& panel = ById(first["_additionalUI"]);
    EXPECT_EQ(panel["parent"], Named("Gameplay Window")["id"]) << "the panel is part of the play screen";
    // The panel and the pointer are both stored inactive, so neither shows as soon as the level
    // loads.
    EXPECT_EQ(panel["active"], false);
    EXPECT_EQ(Component(panel, "CanvasGroup")["_catchesTouches"], false) << "it must not take taps";
    const Json& pointer = ById(first["_parentStep"]);
    EXPECT_EQ(pointer["active"], false);
    // Over the top roll: its resting level, the roll's centre, then its radius and the gap of 0.25
    // as the camera (pitched 56 degrees) sees them.
    namespace G = Tools::LevelGen::RollGeometry;
    // StackStep plus Radius is the height of the top roll's centre. The camera sees a vertical
    // distance shortened by the cosine of 56 degrees, 0.5592, so the radius and gap are divided by
    // it to look their full size.
    EXPECT_NEAR(pointer["transform"]["position"][1].get<float>(),
                G::StackStep + G::Radius + (G::Radius + 0.25f) / 0.5592f, 0.01f);

    const Json& second = Component(ById(tutorial["_steps"][1]), "StepTutorialWaitClick");
    // The second step waits for the bottom roll, which the first one blocked.
    EXPECT_EQ(second["_target"], roll1);
    EXPECT_FALSE(second.contains("_additionalUI")) << "a step without text has no panel";
    // The second pointer waits until the top roll has unrolled (2.5 units at 2.4 a second).
    EXPECT_NEAR(Component(Named("Arrow", 1), "TutorialPointer")["_showDelay"].get<float>(), 1.033f, 0.01f);
}

// The counterpart of the tutorial tests: they find an object named Tutorial in a level with steps,
// and here no object may have that name.
TEST(LevelWriter, ALevelWithoutStepsHasNoTutorial) {
    const auto content =
        Tools::LevelGen::Generate(ParseLevelTable("level 1\nroll 0 0 0 table 3\n", "levels.txt"));
    for (const auto& o : content.Files.at("Levels/Level 1.prefab.json")["objects"]) {
        EXPECT_NE(o["name"], "Tutorial");
    }
}

}  // namespace
