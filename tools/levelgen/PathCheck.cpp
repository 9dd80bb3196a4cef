#include "tools/levelgen/PathCheck.h"

#include "tools/levelgen/RollGeometry.h"
#include "tools/levelgen/StickmanGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace Tools::LevelGen {

namespace {

namespace G = RollGeometry;

// A roll as physics sees it: a cylinder lying on its side, its axis across its path.
struct Cylinder {
    float X = 0.0f, Y = 0.0f, Z = 0.0f;  // the centre
    float Radius = 0.0f;
    float HalfWidth = G::Width * 0.5f;
    float Direction = 0.0f;  // radians about Y of the path; the axis is square to it

    // The axis, horizontal: (cos a, 0, -sin a).
    float AxisX() const { return std::cos(Direction); }
    float AxisZ() const { return -std::sin(Direction); }

    // Signed distance of a point from the cylinder's surface (negative inside).
    float Distance(float px, float py, float pz) const {
        const float dx = px - X, dy = py - Y, dz = pz - Z;
        const float t = dx * AxisX() + dz * AxisZ();
        const float rx = dx - t * AxisX(), rz = dz - t * AxisZ();
        const float radial = std::sqrt(rx * rx + dy * dy + rz * rz) - Radius;
        const float side = std::abs(t) - HalfWidth;
        const float outRadial = std::max(radial, 0.0f), outSide = std::max(side, 0.0f);
        return std::sqrt(outRadial * outRadial + outSide * outSide) + std::min(std::max(radial, side), 0.0f);
    }
};

// How far the surface of a comes from b at its nearest (negative: a reaches that deep into b),
// from points spread over a's surface.
float Reach(const Cylinder& a, const Cylinder& b) {
    constexpr int Around = 24;
    constexpr int Across = 9;
    const float pathX = std::sin(a.Direction), pathZ = std::cos(a.Direction);
    float nearest = 1e9f;
    for (int i = 0; i < Across; ++i) {
        const float t = a.HalfWidth * (-1.0f + 2.0f * static_cast<float>(i) / (Across - 1));
        for (int k = 0; k < Around; ++k) {
            const float angle = 2.0f * 3.14159265f * static_cast<float>(k) / Around;
            const float along = std::cos(angle) * a.Radius, up = std::sin(angle) * a.Radius;
            nearest = std::min(nearest, b.Distance(a.X + a.AxisX() * t + pathX * along, a.Y + up,
                                                   a.Z + a.AxisZ() * t + pathZ * along));
        }
        // The flat ends, through their middles.
        if (i == 0 || i == Across - 1) {
            for (float f : {0.0f, 0.5f}) {
                for (int k = 0; k < Around; ++k) {
                    const float angle = 2.0f * 3.14159265f * static_cast<float>(k) / Around;
                    const float along = std::cos(angle) * a.Radius * f, up = std::sin(angle) * a.Radius * f;
                    nearest = std::min(nearest, b.Distance(a.X + a.AxisX() * t + pathX * along, a.Y + up,
                                                           a.Z + a.AxisZ() * t + pathZ * along));
                }
            }
        }
    }
    return nearest;
}

// The gap between two cylinders: negative when they overlap.
float Separation(const Cylinder& a, const Cylinder& b) {
    return std::min(Reach(a, b), Reach(b, a));
}

float Radians(float degrees) {
    return degrees * 3.14159265f / 180.0f;
}

Cylinder Start(const RollRow& roll) {
    return {roll.X, roll.Height + G::Radius, roll.Z, G::Radius, G::Width * 0.5f, Radians(roll.Direction)};
}

// How far along its path a roll rests before its first tap: its start frame's share of the clip,
// whose length follows from the path as the writer makes it.
float RestDistance(const RollRow& roll) {
    const float seconds = std::max(1.0f, std::round(roll.Length / G::Speed * G::FrameRate) / G::FrameRate);
    const float frames = std::ceil(seconds * G::FrameRate);
    return roll.Length * std::clamp(static_cast<float>(roll.StartFrame) / frames, 0.0f, 1.0f);
}

// Where the roll is after d units of its path, bottom at height, thinner as it has unrolled.
Cylinder Along(const RollRow& roll, float d, float height) {
    const float endScale = roll.Stickman ? StickmanGeometry::RollEndScale : G::EndScale;
    const float radius = G::Radius * (1.0f + (endScale - 1.0f) * d / roll.Length);
    Cylinder c = Start(roll);
    c.X += std::sin(c.Direction) * d;
    c.Z += std::cos(c.Direction) * d;
    c.Radius = radius;
    c.Y = height + radius;
    return c;
}

// The height of the roll's bottom after d units, or nothing while it drops off its support.
std::optional<float> HeightAlong(const LevelRow& level, const RollRow& roll, float d) {
    if (roll.Height <= 0.0f) {
        return 0.0f;
    }
    const float runOut = SupportRunOut(level, roll);
    if (d <= runOut) {
        return roll.Height;
    }
    if (d >= runOut + G::FallLength) {
        return 0.0f;
    }
    return std::nullopt;
}

constexpr float Touch = 0.03f;  // an overlap this small is two rolls touching, not one inside the other
constexpr float Step = 0.05f;   // how finely a path is walked

}  // namespace

void CheckPathsAgainstRolls(const LevelRow& level, const std::string& file) {
    for (const RollRow& roll : level.Rolls) {
        const std::string at = file + ":" + std::to_string(roll.Line) + ": ";
        for (const RollRow& other : level.Rolls) {
            if (&other == &roll) {
                continue;
            }
            const float otherRest = RestDistance(other);
            const std::optional<float> otherHeight = HeightAlong(level, other, otherRest);
            const Cylinder resting = Along(other, otherRest, otherHeight.value_or(other.Height));
            float nearest = 1e9f;  // closest approach to a higher roll that could block the path
            bool blocked = false;
            for (float d = RestDistance(roll); d <= roll.Length + 1e-4f; d += Step) {
                const std::optional<float> height = HeightAlong(level, roll, d);
                if (!height) {
                    continue;
                }
                const float gap = Separation(Along(roll, d, *height), resting);
                // The rule compares the heights the rolls rest at: only a roll resting higher
                // stops this one. Any other it meets, it passes through.
                if (other.Height <= roll.Height + 0.01f) {
                    if (gap < -Touch) {
                        throw TableError(
                            at + "the roll's path runs through the roll of line " +
                            std::to_string(other.Line) + ", which rests " +
                            (other.Height >= roll.Height - 0.01f ? "at the same height" : "lower") +
                            ": it would pass through it; move one of them, or lift the other");
                    }
                    continue;
                }
                nearest = std::min(nearest, gap);
                blocked = blocked || gap < 0.0f;
            }
            if (!blocked && nearest < GateLookDistance) {
                char gap[32];
                std::snprintf(gap, sizeof(gap), "%.2f", nearest);
                throw TableError(at + "the roll of line " + std::to_string(other.Line) +
                                 " stands higher just beside this roll's path and misses it by " + gap +
                                 " units: it looks like a gate but would let the roll pass; put it on "
                                 "the path or further away");
            }
        }
    }
}

}  // namespace Tools::LevelGen
