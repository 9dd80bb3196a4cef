#pragma once
// A finger on the screen during one frame. Positions are pixels from the lower-left corner.

#include "engine/core/Math.h"

#include <cstdint>

namespace Engine {

enum class TouchPhase : std::uint8_t {
    Began,       // went down this frame
    Moved,       // down, and moved since the last frame
    Stationary,  // down, and did not move
    Ended,       // lifted this frame; gone next frame
    Cancelled    // taken away by the system this frame (focus lost, too many fingers); gone next frame
};

const char* ToString(TouchPhase phase);

struct Touch {
    std::int32_t FingerId = 0;  // stable while the finger is down; the mouse is finger 0
    std::int32_t Index = 0;     // place among this frame's touches, oldest first
    Vec2 Position{0.0f};
    Vec2 DeltaPosition{0.0f};  // since the last frame; zero on the frame it began
    TouchPhase Phase = TouchPhase::Began;
};

}  // namespace Engine
