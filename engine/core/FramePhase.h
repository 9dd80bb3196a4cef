#pragma once
// The phases of one frame, in the order World::Step runs them.

#include <cstdint>

namespace Engine {

enum class FramePhase : std::uint8_t {
    Input,       // 1. touch phases of this frame
    Physics,     // 2. fixed steps (see World::AddFixedStepCallback); trigger hooks run inside
    Start,       // 3. before-first-frame hooks of components that became active
    Update,      // 4. every-frame hooks
    MainThread,  // 5. finished loads, routines, timed invocations, then module callbacks
    Tweens,      // 6. tweens advance
    Animation,   // 7. animators advance and write their poses
    LateUpdate,  // 8. late hooks
    Render,      // 9. the host draws (window and offscreen only)
    EndOfFrame,  // 10. destroyed objects are removed; references to them now read as empty
    Count
};

}  // namespace Engine
