#pragma once
// The measures of a roll, shared by the table checks and the template writer. The radius sets the
// size of everything else: the roll is as long as it is thick, its core keeps the same share of
// it, and a roll on another sinks in a little, so they touch.

namespace Tools::LevelGen::RollGeometry {

inline constexpr float Radius = 0.5f;          // a fresh roll
inline constexpr float Width = 2.0f * Radius;  // along its axis
inline constexpr float EndScale = 0.5f;        // what is left of the diameter when it has unrolled
inline constexpr float CoreRadius = 0.44f * Radius;
inline constexpr float StackStep = 2.0f * Radius - 0.02f;
inline constexpr float Speed = 2.4f;  // table units per second at animator speed 1
inline constexpr float FrameRate = 30.0f;
inline constexpr float FallLength = 0.7f;  // along the path, from leaving a support to the table
inline constexpr float TableHalfX = 4.5f;
inline constexpr float TableHalfZ = 6.5f;

}  // namespace Tools::LevelGen::RollGeometry
