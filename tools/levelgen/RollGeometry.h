#pragma once
// The measures of a roll, shared by the table checks and the template writer.

namespace Tools::LevelGen::RollGeometry {

inline constexpr float Radius = 0.45f;   // a fresh roll
inline constexpr float Width = 0.9f;     // along its axis
inline constexpr float EndScale = 0.5f;  // what is left of the diameter when it has unrolled
inline constexpr float CoreRadius = 0.2f;
inline constexpr float StackStep = 0.88f;  // one roll on another sinks in a little, so they touch
inline constexpr float Speed = 2.4f;       // table units per second at animator speed 1
inline constexpr float FrameRate = 30.0f;
inline constexpr float FallLength = 0.7f;  // along the path, from leaving a support to the table
inline constexpr float TableHalfX = 4.5f;
inline constexpr float TableHalfZ = 6.5f;

}  // namespace Tools::LevelGen::RollGeometry
