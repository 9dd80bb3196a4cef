/*
 * Copies the input module's current touches into the router's own touch type, translating each
 * phase by name. Nothing is cached: every call builds a new vector, so the caller owns the result
 * and Input is only read.
 */
#include "engine/ui/InputPointerSource.h"

#include "engine/input/Input.h"

namespace Engine {

namespace {

PointerPhase ToPointerPhase(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return PointerPhase::Began;
        case TouchPhase::Moved:
            return PointerPhase::Moved;
        case TouchPhase::Stationary:
            return PointerPhase::Stationary;
        case TouchPhase::Ended:
            return PointerPhase::Ended;
        case TouchPhase::Cancelled:
            return PointerPhase::Cancelled;
    }
    // Reached only by a value outside the listed phases; as Cancelled it ends a press without a
    // click.
    return PointerPhase::Cancelled;
}

}  // namespace

std::vector<PointerTouch> InputPointerSource::Touches() const {
    const Input& input = Input::Of(*_world);
    std::vector<PointerTouch> touches;
    touches.reserve(static_cast<std::size_t>(input.TouchCount()));
    for (int i = 0; i < input.TouchCount(); ++i) {
        const Touch& t = input.GetTouch(i);
        touches.push_back({t.FingerId, t.Position, ToPointerPhase(t.Phase)});
    }
    return touches;
}

}  // namespace Engine
