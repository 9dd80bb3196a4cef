#pragma once
// Turns SDL's finger and mouse events into Input's pointer events. The left mouse button is
// finger 0; SDL fingers get the smallest free id (so a phone's first finger is also 0). SDL
// counts from the top-left (fingers in 0..1, the mouse in window points); Input wants pixels
// from the lower-left, so the window and drawable sizes must be kept current.

#include "engine/core/Math.h"

#include <cstdint>
#include <map>
#include <utility>

union SDL_Event;

namespace Engine {

class Input;

class SdlInputTranslator {
public:
    // windowWidth/Height in window points (mouse coordinates), pixelWidth/Height in drawable
    // pixels (what Input reports). All at least 1.
    void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    // Queues the pointer event an SDL event stands for; false for events that are not touches,
    // mouse buttons or mouse motion.
    bool Translate(const SDL_Event& event, Input& input);

    // Lifts every finger as cancelled (the window lost focus mid-drag).
    void CancelAll(Input& input);

private:
    Vec2 FromWindowPoint(float x, float y) const;
    Vec2 FromNormalized(float x, float y) const;
    std::int32_t AssignFinger(std::int64_t touchId, std::int64_t fingerId);

    float _windowWidth = 540.0f;
    float _windowHeight = 960.0f;
    float _pixelWidth = 540.0f;
    float _pixelHeight = 960.0f;
    bool _mouseDown = false;
    std::map<std::pair<std::int64_t, std::int64_t>, std::int32_t> _fingers;
};

}  // namespace Engine
