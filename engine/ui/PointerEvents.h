#pragma once
// What the pointer router reads and what it tells UI elements.
//
// IPointerSource gives the touches of the current frame (the input module in the game, a script
// in tests). The router only reads them: the game sees every touch as well, whatever the UI did.
// Positions are screen pixels from the lower-left corner.

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace Engine {

enum class PointerPhase : std::uint8_t { Began, Moved, Stationary, Ended, Cancelled };

struct PointerTouch {
    int FingerId = 0;
    Vec2 Position{0.0f};
    PointerPhase Phase = PointerPhase::Began;
};

class IPointerSource {
public:
    virtual ~IPointerSource() = default;
    // The touches of this frame, each with its phase.
    virtual std::vector<PointerTouch> Touches() const = 0;
};

struct PointerEvent {
    int FingerId = 0;
    Vec2 Position{0.0f};       // where the finger is now
    Vec2 PressPosition{0.0f};  // where it came down
    Vec2 Delta{0.0f};          // movement since the last event of this finger
};

// Press, release and click, for buttons. A click is a release over the element that was pressed.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent& e) = 0;
    virtual void OnPointerUp(const PointerEvent& e) = 0;
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};

// Dragging, for scroll views. Once a finger has moved DragThreshold pixels from where it came
// down over a drag handler, it drags: the press is then no longer a click.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& e) = 0;
    virtual void OnDrag(const PointerEvent& e) = 0;
    virtual void OnEndDrag(const PointerEvent& e) = 0;
};

}  // namespace Engine
