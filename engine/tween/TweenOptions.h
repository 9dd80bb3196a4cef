#pragma once
// Small option types of tweens, named so that a call site reads without a comment.

#include <cstdint>

namespace Engine::Tween {

// How a rotation tween travels to its target.
enum class RotateMode : std::uint8_t {
    Shortest,   // slerp the shortest way: 350 to 10 degrees turns 20 degrees, not 340
    FullTurns,  // Euler angles component-wise: (90, 0, 0) to (90, 0, 1080) spins three times about z
};

// Which clock drives a tween or sequence.
enum class UpdateTime : std::uint8_t {
    Scaled,    // the game's time: stands still at time scale 0 (the default)
    Unscaled,  // real time: keeps running while the game is paused
};

// Whether a jump rounds its positions to whole units.
enum class Snapping : std::uint8_t { Off, WholeUnits };

// Loops counted by SetLoops: this many runs, or without end.
inline constexpr int InfiniteLoops = -1;

}  // namespace Engine::Tween
