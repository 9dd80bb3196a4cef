#include "tools/levelgen/PlayArea.h"

#include "tools/levelgen/RollGeometry.h"
#include "tools/levelgen/StickmanGeometry.h"

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace Tools::LevelGen {

namespace {

namespace S = StickmanGeometry;

// Room left round everything: a roll's own size across its path and a strip of table beyond.
constexpr float Around = 0.5f;
// Above the table: a fresh roll on top of its support, and a cabin with the heart over its roof.
constexpr float CabinTop = S::CabinWallHeight + 0.6f;

struct Bounds {
    glm::vec3 Min{1e9f};
    glm::vec3 Max{-1e9f};
    void Add(glm::vec3 p, float pad) {
        Min = glm::min(Min, p - glm::vec3(pad, 0.0f, pad));
        Max = glm::max(Max, p + glm::vec3(pad, 0.0f, pad));
    }
    void AddTop(float y) { Max.y = std::max(Max.y, y); }
};

// Grows [lo, hi] about its middle to at least `smallest`, then slides it back inside
// [-half, half]; a range wider than the table is the table.
void Settle(float& lo, float& hi, float smallest, float half) {
    if (hi - lo < smallest) {
        const float mid = (lo + hi) * 0.5f;
        lo = mid - smallest * 0.5f;
        hi = mid + smallest * 0.5f;
    }
    if (hi - lo >= 2.0f * half) {
        lo = -half;
        hi = half;
        return;
    }
    const float shift = std::max(0.0f, -half - lo) - std::max(0.0f, hi - half);
    lo += shift;
    hi += shift;
}

}  // namespace

PlayArea PlayAreaOf(const LevelRow& level) {
    namespace G = RollGeometry;
    Bounds b;
    const float rollPad = std::max(G::Radius, G::Width * 0.5f) + Around;
    for (const RollRow& row : level.Rolls) {
        const float a = glm::radians(row.Direction);
        const glm::vec3 along{std::sin(a), 0.0f, std::cos(a)};
        const glm::vec3 start{row.X, 0.0f, row.Z};
        const glm::vec3 end = start + along * row.Length;
        b.Add(start, rollPad);
        b.Add(end, rollPad);
        b.AddTop(row.Height + 2.0f * G::Radius);
        if (row.Stickman) {
            // The figure beyond the end of the path and its cabin behind it, door and walls.
            const glm::vec3 cabin = end + along * (S::CatchDistance + S::CabinDistance + S::CabinBodyOffset);
            const float cabinPad = std::max(S::CabinHalfWidth, S::CabinHalfDepth) + Around;
            b.Add(cabin, cabinPad);
            b.AddTop(CabinTop);
        }
    }
    for (const BlockRow& row : level.Blocks) {
        // Turned blocks: the circle round the footprint.
        const float reach = 0.5f * std::hypot(row.SizeX, row.SizeZ) + Around;
        b.Add({row.X, 0.0f, row.Z}, reach);
        b.AddTop(row.Height + 2.0f * G::Radius);
    }
    if (b.Min.x > b.Max.x) {
        b = Bounds{};
        b.Add({0.0f, 0.0f, 0.0f}, 0.0f);
    }
    PlayArea area{{b.Min.x, 0.0f, b.Min.z}, {b.Max.x, std::max(b.Max.y, 2.0f * G::Radius), b.Max.z}};
    Settle(area.Min.x, area.Max.x, SmallestAreaX, TableHalfX);
    Settle(area.Min.z, area.Max.z, SmallestAreaZ, TableHalfZ);
    return area;
}

}  // namespace Tools::LevelGen
