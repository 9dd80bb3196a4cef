/*
 * Turns the text of a level table into LevelRow records and refuses a table it finds fault with by
 * throwing a TableError that names the file and, where there is one, the line. Reading comes
 * first: a "level" line opens a record, and the roll, stickman, block and step lines after it are
 * added to the newest one. The checks run once the whole table has been read, level by level,
 * because a roll may rest on one listed further down and a step may name one. The geometric checks
 * share one convention: a direction of a degrees points along (sin a, cos a) in x and z, and paths
 * are sampled at short steps rather than solved exactly. The first problem ends the run, so a
 * caller gets a complete list of levels or an exception.
 */
#include "tools/levelgen/LevelTable.h"

#include "tools/levelgen/LevelRules.h"
#include "tools/levelgen/RollGeometry.h"
#include "tools/levelgen/StickmanGeometry.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace Tools::LevelGen {

namespace {

// Stands for every roll of the level in a step's blocked list until the level has been read.
constexpr int AllRolls = -1;

std::string Where(const std::string& file, int line) {
    return file + ":" + std::to_string(line) + ": ";
}

// Reads a finite number or throws a TableError quoting the token. `what` is more than wording for
// the message: the value "height" also switches on the names table, r1 and r2, so a caller that
// reads a height must pass exactly that.
float Number(const std::string& token, const std::string& what, const std::string& where) {
    // Heights may name a level of stacking instead of a number.
    if (what == "height") {
        if (token == "table") {
            return 0.0f;
        }
        // The height of a roll lying on one that is on the table; r2 is one roll higher still.
        // IsSupportedAt looks for the same StackStep between a roll and the one under it.
        if (token == "r1") {
            return RollGeometry::StackStep;
        }
        if (token == "r2") {
            return 2.0f * RollGeometry::StackStep;
        }
    }
    // std::stof stops at the first character it cannot use, so "3x" would pass as 3; comparing
    // `used` with the token's size rejects it. It also accepts "inf" and "nan", which would slip
    // through the range comparisons further on, hence the isfinite test. A token it throws on
    // reaches the same error as one that fails these tests.
    try {
        std::size_t used = 0;
        const float v = std::stof(token, &used);
        if (used == token.size() && std::isfinite(v)) {
            return v;
        }
    } catch (const std::exception&) {
    }
    throw TableError(where + what + " '" + token + "' is not a number");
}

// A roll's number in its level: a whole number.
int RollNumber(const std::string& token, const std::string& what, const std::string& where) {
    const float v = Number(token, what, where);
    if (v != std::floor(v)) {
        throw TableError(where + what + " '" + token + "' is not a whole number");
    }
    return static_cast<int>(v);
}

// Whether (x, z) lies inside a rectangle centred on (cx, cz), turned by degrees about Y.
bool Inside(float x, float z, float cx, float cz, float sizeX, float sizeZ, float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    const float dx = x - cx;
    const float dz = z - cz;
    // Undo the turn: a turn of +90 degrees about Y sends +z to +x, as everywhere in the engine.
    const float lx = std::cos(a) * dx - std::sin(a) * dz;
    const float lz = std::sin(a) * dx + std::cos(a) * dz;
    // The small tolerance counts a point on the edge as inside despite rounding in the sine and
    // cosine.
    return std::abs(lx) <= sizeX * 0.5f + 1e-4f && std::abs(lz) <= sizeZ * 0.5f + 1e-4f;
}

// Checks the rolls of one level against the table, their supports and the blocks. Needs the
// complete level, since a support or an obstacle may stand on a later line than the roll.
void CheckLevel(const LevelRow& level, const std::string& file) {
    if (level.Rolls.empty()) {
        throw TableError(Where(file, level.Line) + "level " + std::to_string(level.Number) + " has no rolls");
    }
    // Half a roll's width is kept free at the edge on both axes, whatever the roll's direction: a
    // table reaching to 5 and a roll 1 wide would let the roll's centre go to 4.5.
    const float limitX = RollGeometry::TableHalfX - RollGeometry::Width * 0.5f;
    const float limitZ = RollGeometry::TableHalfZ - RollGeometry::Width * 0.5f;
    for (const RollRow& roll : level.Rolls) {
        const std::string at = Where(file, roll.Line);
        if (roll.Length <= 0.5f) {
            throw TableError(at + "a roll's path must be longer than 0.5 units");
        }
        const float a = roll.Direction * 3.14159265f / 180.0f;
        const float endX = roll.X + std::sin(a) * roll.Length;
        const float endZ = roll.Z + std::cos(a) * roll.Length;
        // Testing the two ends is enough: the allowed area is a rectangle, so a straight path
        // between two points inside it stays inside.
        for (auto [x, z] : {std::pair{roll.X, roll.Z}, std::pair{endX, endZ}}) {
            if (std::abs(x) > limitX || std::abs(z) > limitZ) {
                throw TableError(at + "the roll's path leaves the table (it reaches " + std::to_string(x) +
                                 ", " + std::to_string(z) + "; keep |x| <= " + std::to_string(limitX) +
                                 " and |z| <= " + std::to_string(limitZ) + ")");
            }
        }
        if (roll.StartFrame < 0) {
            throw TableError(at + "a start frame cannot be negative");
        }
        if (roll.Height < 0.0f) {
            throw TableError(at + "a roll cannot rest below the table");
        }
        // Support is asked for at the starting point only; further along, a raised roll may run
        // off what holds it.
        if (roll.Height > 0.0f && !IsSupportedAt(level, roll, roll.X, roll.Z)) {
            throw TableError(at + "nothing holds this roll up at height " + std::to_string(roll.Height) +
                             ": put it on a block of that height or on a roll one level down");
        }
        // A roll lower than a block must not run through it: nothing would stop it, and it would
        // show rolling through wood.
        for (const BlockRow& b : level.Blocks) {
            // A roll as high as the block's top, within 0.01, may pass over it. This is what lets
            // a roll start on a block without being reported as running into it.
            if (roll.Height >= b.Height - 0.01f) {
                continue;
            }
            // Walks the roll's centre along the path from its start. The block is grown by one
            // roll radius on each side, so the centre counts as inside as soon as the roll's round
            // side would touch the wood.
            for (float d = 0.0f; d <= roll.Length; d += 0.05f) {
                if (Inside(roll.X + std::sin(a) * d, roll.Z + std::cos(a) * d, b.X, b.Z,
                           b.SizeX + RollGeometry::Radius * 2.0f, b.SizeZ + RollGeometry::Radius * 2.0f,
                           b.Direction)) {
                    throw TableError(at + "the roll's path runs into the block of line " +
                                     std::to_string(b.Line));
                }
            }
        }
    }
}

// The ground a stick figure needs: from its roll at rest in its hands to the back of its cabin,
// wide enough for the door's swing. A rectangle along the roll's direction.
struct Corridor {
    float X = 0.0f, Z = 0.0f, Width = 0.0f, Length = 0.0f, Direction = 0.0f;
    // The margin is added on each of the four sides, hence twice to each size. Callers pass half
    // the extent of the thing they test, so that testing its centre point is enough.
    bool Holds(float x, float z, float margin = 0.0f) const {
        return Inside(x, z, X, Z, Width + 2.0f * margin, Length + 2.0f * margin, Direction);
    }
};

// Builds the corridor around the end of the roll's path, which is where the figure stands.
Corridor CorridorOf(const RollRow& stickman) {
    namespace S = StickmanGeometry;
    const float a = stickman.Direction * 3.14159265f / 180.0f;
    const float endX = stickman.X + std::sin(a) * stickman.Length;
    const float endZ = stickman.Z + std::cos(a) * stickman.Length;
    // Distances along the roll's direction, counted from the path's end. The corridor begins one
    // RollEndRadius before it; with a length of 4 and a radius of 0.5 it would run from -0.5 to
    // 3.5, centred at 1.5.
    const float from = -S::RollEndRadius;
    const float to = S::CorridorLength - S::RollEndRadius;
    const float mid = (from + to) * 0.5f;
    return {endX + std::sin(a) * mid, endZ + std::cos(a) * mid, 2.0f * S::CorridorHalfWidth, to - from,
            stickman.Direction};
}

// Whether the line from the main scene's camera to the top of the roll at rest passes through the
// cabin standing at (x, z), taken as a box wide enough for any turn of the cabin and the roll's size.
bool HiddenByCabin(const RollRow& roll, float x, float z) {
    namespace S = StickmanGeometry;
    const float from[3] = {S::CameraX, S::CameraY, S::CameraZ};
    const float to[3] = {roll.X, roll.Height + 2.0f * RollGeometry::Radius, roll.Z};
    const float half = std::max(S::CabinHalfWidth, S::CabinHalfDepth) + RollGeometry::Radius;
    const float low[3] = {x - half, 0.0f, z - half};
    const float high[3] = {x + half, S::CabinWallHeight + 0.3f, z + half};
    float enter = 0.0f, leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float d = to[i] - from[i];
        // The line runs level with this pair of faces, so dividing by d would fail. It either
        // misses the box altogether or is not limited by this axis.
        if (std::abs(d) < 1e-6f) {
            if (from[i] < low[i] || from[i] > high[i]) {
                return false;
            }
            continue;
        }
        float t0 = (low[i] - from[i]) / d, t1 = (high[i] - from[i]) / d;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        // Keeps the overlap so far: stretches of 0.4 to 0.7 and 0.6 to 0.9 leave 0.6 to 0.7, a
        // hit, while 0.4 to 0.5 and 0.6 to 0.9 leave enter above leave, a miss.
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    return enter < leave && enter < 1.0f;
}

// Checks what a stickman roll needs beyond an ordinary one: an end on the table, room for the
// cabin, a clear view of the rolls and ground that nothing else crosses.
void CheckStickmen(const LevelRow& level, const std::string& file) {
    namespace S = StickmanGeometry;
    for (const RollRow& roll : level.Rolls) {
        if (!roll.Stickman) {
            continue;
        }
        const std::string at = Where(file, roll.Line);
        const float a = roll.Direction * 3.14159265f / 180.0f;
        // The height test must come first: for a roll on the table SupportRunOut returns the whole
        // length, which would fail the comparison. For a raised roll, the supported stretch plus
        // the fall must end at least 0.3 before the path does, so by 4.7 on a path of 5.
        if (roll.Height > 0.0f &&
            SupportRunOut(level, roll) + RollGeometry::FallLength > roll.Length - 0.3f) {
            throw TableError(at +
                             "a stickman roll must come down to the table before the end of its path, "
                             "where its figure stands: make the path longer or the roll lower");
        }
        // The cabin, door closed, stands on the table.
        const float cabin = roll.Length + S::CatchDistance + S::CabinDistance + S::CabinBodyOffset;
        for (float along : {cabin - S::CabinHalfDepth, cabin + S::CabinHalfDepth}) {
            for (float side : {-S::CabinHalfWidth, S::CabinHalfWidth}) {
                // `along` follows the roll's direction and `side` the axis square to it, (cos a,
                // -sin a). At 90 degrees, along leads to +x and a positive side to -z.
                const float x = roll.X + std::sin(a) * along + std::cos(a) * side;
                const float z = roll.Z + std::cos(a) * along - std::sin(a) * side;
                if (std::abs(x) > RollGeometry::TableHalfX || std::abs(z) > RollGeometry::TableHalfZ) {
                    throw TableError(at + "the stick figure's cabin stands off the table (a corner at " +
                                     std::to_string(x) + ", " + std::to_string(z) + "): it stands " +
                                     std::to_string(cabin) + " beyond the roll's start; shorten the path");
                }
            }
        }
        // A roll the cabin stands between the camera and would be out of the player's sight.
        const float cabinX = roll.X + std::sin(a) * cabin;
        const float cabinZ = roll.Z + std::cos(a) * cabin;
        // The stickman roll itself is not skipped here: its own cabin must not hide it either.
        for (const RollRow& other : level.Rolls) {
            if (HiddenByCabin(other, cabinX, cabinZ)) {
                throw TableError(
                    at + "the roll of line " + std::to_string(other.Line) +
                    " rests behind this roll's stick figure's cabin, where the player cannot see it");
            }
        }
        const Corridor corridor = CorridorOf(roll);
        for (const BlockRow& b : level.Blocks) {
            if (Inside(b.X, b.Z, corridor.X, corridor.Z, corridor.Width + b.SizeX, corridor.Length + b.SizeZ,
                       corridor.Direction)) {
                throw TableError(at + "the block of line " + std::to_string(b.Line) +
                                 " stands where this roll's stick figure walks to its cabin");
            }
        }
        for (const RollRow& other : level.Rolls) {
            // A roll's own path ends inside its own corridor, so testing it against itself would
            // report an error.
            if (&other == &roll) {
                continue;
            }
            // Its path, and the line it flies back along when it is thrown off: a roll rolling or
            // flying through the figure or its cabin would show passing through them.
            const float b = other.Direction * 3.14159265f / 180.0f;
            // Negative distances lie behind the roll's start, on the line it is thrown back along;
            // they reach back by the table's full z size. The walk goes from back to front, so a
            // roll that crosses the corridor both ways is reported as thrown.
            for (float d = -2.0f * RollGeometry::TableHalfZ; d <= other.Length; d += 0.05f) {
                if (corridor.Holds(other.X + std::sin(b) * d, other.Z + std::cos(b) * d,
                                   RollGeometry::Radius)) {
                    throw TableError(at + "the roll of line " + std::to_string(other.Line) +
                                     (d < 0.0f ? " is thrown" : " rolls") +
                                     " through this roll's stick figure or its cabin");
                }
            }
            if (!other.Stickman) {
                continue;
            }
            // Two figures need ground of their own.
            const Corridor theirs = CorridorOf(other);
            // Walks the middle line of the other corridor and widens this one by half the other's
            // width, which stands in for the other's breadth. The angle b still fits, since a
            // corridor has its roll's direction.
            for (float d = -theirs.Length * 0.5f; d <= theirs.Length * 0.5f; d += 0.05f) {
                if (corridor.Holds(theirs.X + std::sin(b) * d, theirs.Z + std::cos(b) * d,
                                   theirs.Width * 0.5f)) {
                    throw TableError(at + "this roll's stick figure and the one of line " +
                                     std::to_string(other.Line) +
                                     " would share their ground: move them apart");
                }
            }
        }
    }
}

// step <target> [blocked <roll> ... | blocked all] [: <text>]
StepRow ParseStep(const std::string& raw, const std::vector<std::string>& words, const std::string& at) {
    const std::string usage = "expected: step <target roll> [blocked <roll> ... | blocked all] [: <text>]";
    StepRow step;
    std::vector<std::string> t;
    // The first colon ends the instructions, so later ones stay in the text. The part before it is
    // split again, because in `words` the text would be mixed with the roll numbers: "step 3
    // blocked 1 2: Tap here" gives the words step, 3, blocked, 1, 2 and the text "Tap here".
    if (const auto colon = raw.find(':'); colon != std::string::npos) {
        const std::string text = raw.substr(colon + 1);
        const auto first = text.find_first_not_of(" \t");
        // The carriage return is trimmed too, as std::getline may leave one at the end of a line
        // with Windows endings.
        const auto last = text.find_last_not_of(" \t\r");
        step.Text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
        std::istringstream before(raw.substr(0, colon));
        for (std::string w; before >> w;) {
            t.push_back(w);
        }
    } else {
        t = words;
    }
    if (t.size() < 2) {
        throw TableError(at + usage);
    }
    step.Target = RollNumber(t[1], "target roll", at);
    if (t.size() > 2) {
        // The word "blocked" with nothing after it is refused; a step that blocks no roll leaves
        // the word out.
        if (t[2] != "blocked" || t.size() < 4) {
            throw TableError(at + usage);
        }
        // "all" has to stand alone. In "blocked all 2" it is read as a roll number and refused.
        if (t.size() == 4 && t[3] == "all") {
            step.Blocked = {AllRolls};
        } else {
            for (std::size_t i = 3; i < t.size(); ++i) {
                step.Blocked.push_back(RollNumber(t[i], "blocked roll", at));
            }
        }
    }
    return step;
}

// Resolves "blocked all" and checks what a tutorial needs to be played through: every roll named
// exists, a roll is the target of one step at most, and no step waits for a roll that an earlier
// step leaves free (the player could clear it before its step comes, and the step would point at
// an empty table).
void CheckSteps(LevelRow& level, const std::string& file) {
    const int rolls = static_cast<int>(level.Rolls.size());
    // This pass must finish before the next one, which searches the blocked lists for real roll
    // numbers and would not find them behind AllRolls.
    for (StepRow& step : level.Steps) {
        const std::string at = Where(file, step.Line);
        if (step.Blocked.size() == 1 && step.Blocked.front() == AllRolls) {
            step.Blocked.clear();
            // Rolls are numbered from 1 in the order of their lines. In a level of three, "blocked
            // all" becomes 1, 2, 3, the step's own target included.
            for (int r = 1; r <= rolls; ++r) {
                step.Blocked.push_back(r);
            }
        }
        // A copy, so that adding the target for the range check does not put it on the step's
        // blocked list.
        auto named = step.Blocked;
        named.push_back(step.Target);
        for (int r : named) {
            if (r < 1 || r > rolls) {
                throw TableError(at + "the step names roll " + std::to_string(r) + ", but level " +
                                 std::to_string(level.Number) + " has rolls 1 to " + std::to_string(rolls));
            }
        }
    }
    // Compares each step with those before it. With targets 1, 2, 3 in turn, the first step has to
    // block 2 and 3 and the second has to block 3.
    for (std::size_t k = 0; k < level.Steps.size(); ++k) {
        const StepRow& later = level.Steps[k];
        for (std::size_t j = 0; j < k; ++j) {
            const StepRow& earlier = level.Steps[j];
            if (earlier.Target == later.Target) {
                throw TableError(Where(file, later.Line) + "roll " + std::to_string(later.Target) +
                                 " is already the target of the step of line " +
                                 std::to_string(earlier.Line) +
                                 ": a roll can be the target of one step only");
            }
            if (std::find(earlier.Blocked.begin(), earlier.Blocked.end(), later.Target) ==
                earlier.Blocked.end()) {
                throw TableError(Where(file, earlier.Line) + "roll " + std::to_string(later.Target) +
                                 " waits for the step of line " + std::to_string(later.Line) +
                                 " but this step leaves it free: block it here");
            }
        }
    }
}

}  // namespace

// Tests a single point, not the roll's whole footprint: it must lie over a block whose top is at
// the roll's height or over a roll one StackStep lower. Heights may differ by less than 0.01,
// since they come from typed numbers and sums. A roll on the table is held up everywhere.
bool IsSupportedAt(const LevelRow& level, const RollRow& roll, float x, float z) {
    if (roll.Height <= 0.0f) {
        return true;
    }
    for (const BlockRow& b : level.Blocks) {
        if (std::abs(b.Height - roll.Height) < 0.01f &&
            Inside(x, z, b.X, b.Z, b.SizeX, b.SizeZ, b.Direction)) {
            return true;
        }
    }
    for (const RollRow& r : level.Rolls) {
        // The lower roll counts where it rests at the start, with a footprint of its width across
        // its direction and its diameter along it.
        if (&r != &roll && std::abs(r.Height + RollGeometry::StackStep - roll.Height) < 0.01f &&
            Inside(x, z, r.X, r.Z, RollGeometry::Width, 2.0f * RollGeometry::Radius, r.Direction)) {
            return true;
        }
    }
    return false;
}

// How far the roll gets along its path before nothing holds it up, found in steps of 0.02. The
// first gap ends the count even if another support follows; a start without support gives 0, and a
// roll on the table gives its whole length.
float SupportRunOut(const LevelRow& level, const RollRow& roll) {
    const float a = roll.Direction * 3.14159265f / 180.0f;
    float d = 0.0f;
    while (d < roll.Length &&
           IsSupportedAt(level, roll, roll.X + std::sin(a) * d, roll.Z + std::cos(a) * d)) {
        d += 0.02f;
    }
    // The last step may overshoot the end of the path.
    return std::min(d, roll.Length);
}

// `file` is used for the messages only; nothing is opened here.
std::vector<LevelRow> ParseLevelTable(const std::string& text, const std::string& file) {
    std::vector<LevelRow> levels;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        // Cuts the comment before the line is looked at, so a # cannot appear in a title or in a
        // step's text. A line left without words is skipped but still counted.
        if (const auto hash = raw.find('#'); hash != std::string::npos) {
            raw.erase(hash);
        }
        std::istringstream words(raw);
        std::vector<std::string> t;
        for (std::string w; words >> w;) {
            t.push_back(w);
        }
        if (t.empty()) {
            continue;
        }
        const std::string at = Where(file, line);
        if (t[0] == "level") {
            if (t.size() < 2) {
                throw TableError(at + "expected: level <number> [title]");
            }
            LevelRow level;
            level.Number = static_cast<int>(Number(t[1], "level number", at));
            // The number must continue the list, which makes a level's number its index plus 1; a
            // gap or a repeat is refused.
            if (level.Number != static_cast<int>(levels.size()) + 1) {
                throw TableError(at + "levels must be numbered 1, 2, 3 ... in order; expected " +
                                 std::to_string(levels.size() + 1));
            }
            for (std::size_t i = 2; i < t.size(); ++i) {
                // Words are joined by one space, whatever spacing the table has between them.
                level.Title += (i > 2 ? " " : "") + t[i];
            }
            level.Line = line;
            levels.push_back(std::move(level));
            continue;
        }
        if (levels.empty()) {
            throw TableError(at + "'" + t[0] + "' before the first 'level' line");
        }
        // Both kinds share one format and one list, so stickman rolls take part in the numbering
        // that steps use.
        if (t[0] == "roll" || t[0] == "stickman") {
            if (t.size() < 6 || t.size() > 7) {
                throw TableError(at + "expected: " + t[0] +
                                 " <x> <z> <direction> <height> <length> [start frame]");
            }
            RollRow r;
            r.Stickman = t[0] == "stickman";
            r.X = Number(t[1], "x", at);
            r.Z = Number(t[2], "z", at);
            r.Direction = Number(t[3], "direction", at);
            r.Height = Number(t[4], "height", at);
            r.Length = Number(t[5], "length", at);
            r.StartFrame = t.size() == 7 ? static_cast<int>(Number(t[6], "start frame", at)) : 0;
            r.Line = line;
            levels.back().Rolls.push_back(r);
        } else if (t[0] == "block") {
            if (t.size() < 6 || t.size() > 7) {
                throw TableError(at + "expected: block <x> <z> <size x> <size z> <height> [direction]");
            }
            BlockRow b;
            b.X = Number(t[1], "x", at);
            b.Z = Number(t[2], "z", at);
            b.SizeX = Number(t[3], "size x", at);
            b.SizeZ = Number(t[4], "size z", at);
            b.Height = Number(t[5], "height", at);
            b.Direction = t.size() == 7 ? Number(t[6], "direction", at) : 0.0f;
            b.Line = line;
            if (b.SizeX <= 0.0f || b.SizeZ <= 0.0f || b.Height <= 0.0f) {
                throw TableError(at + "a block needs sizes and a height above 0");
            }
            levels.back().Blocks.push_back(b);
        } else if (t[0] == "step") {
            levels.back().Steps.push_back(ParseStep(raw, t, at));
            levels.back().Steps.back().Line = line;
        } else {
            throw TableError(at + "unknown line kind '" + t[0] +
                             "' (expected level, roll, stickman, block or step)");
        }
    }
    if (levels.empty()) {
        throw TableError(file + ": no levels");
    }
    // The order matters: CheckLevel first makes sure that there are rolls and that they lie on the
    // table, and CheckSteps replaces "blocked all" by roll numbers before CheckLevelRules sees the
    // level. The reference must not be const, as that replacement changes the level.
    for (LevelRow& level : levels) {
        CheckLevel(level, file);
        CheckStickmen(level, file);
        CheckSteps(level, file);
        CheckLevelRules(level, file);
    }
    return levels;
}

// Reads the whole file into memory and parses it under its path as given, which then begins the
// error messages. An empty file opens without trouble and is refused by the parser for having no
// levels.
std::vector<LevelRow> ReadLevelTable(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw TableError(file.string() + ": cannot be read");
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseLevelTable(text.str(), file.string());
}

}  // namespace Tools::LevelGen
