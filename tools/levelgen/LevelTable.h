#pragma once
// The compact table of levels the generator reads (tools/levelgen/levels.txt). See docs/levels.md.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tools::LevelGen {

// A fault in the table, naming the file and line.
class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RollRow {
    float X = 0.0f;
    float Z = 0.0f;
    float Direction = 0.0f;  // degrees about Y; 0 rolls away from the camera (+z)
    float Height = 0.0f;     // resting level of the roll's bottom
    float Length = 0.0f;     // table units the roll travels when it unrolls completely
    int StartFrame = 0;
    int Line = 0;
    // A stickman roll: a stick figure waits at the end of its path, its cabin behind it.
    bool Stickman = false;
};

struct BlockRow {
    float X = 0.0f;
    float Z = 0.0f;
    float SizeX = 1.0f;
    float SizeZ = 1.0f;
    float Height = 0.5f;
    float Direction = 0.0f;
    int Line = 0;
};

// A tutorial step: it waits for a tap on its target roll while the rolls it blocks ignore taps
// and contacts; its panel shows Text (none when empty). Rolls are counted from 1 in the level's
// order of roll lines.
struct StepRow {
    int Target = 0;
    std::vector<int> Blocked;  // "blocked all" lists every roll of the level, the target included
    std::string Text;
    int Line = 0;
};

struct LevelRow {
    int Number = 0;
    std::string Title;
    std::vector<RollRow> Rolls;
    std::vector<BlockRow> Blocks;
    std::vector<StepRow> Steps;  // in the order they run; a level with steps is a tutorial level
    int Line = 0;
};

// Whether something under (x, z) holds the roll at its resting height (always, on the table).
bool IsSupportedAt(const LevelRow& level, const RollRow& roll, float x, float z);
// How far along its path a raised roll stays on its support before it drops to the table; its
// whole length if it never leaves it.
float SupportRunOut(const LevelRow& level, const RollRow& roll);

// Reads and checks the table: numbers 1..N in order, every roll on the table and supported.
std::vector<LevelRow> ReadLevelTable(const std::filesystem::path& file);
std::vector<LevelRow> ParseLevelTable(const std::string& text, const std::string& fileName);

}  // namespace Tools::LevelGen
