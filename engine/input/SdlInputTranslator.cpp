/*
 * Maps SDL pointer events to finger ids and lower-left pixel positions and queues them on an
 * Input. A map remembers which id each SDL finger holds from press to release, and a flag does the
 * same for the left mouse button. Motion and releases without a known press are swallowed.
 * SetWindowSize feeds both position conversions, so it has to be called again whenever a size
 * changes.
 */
#include "engine/input/SdlInputTranslator.h"

#include "engine/input/Input.h"

#include <SDL.h>

#include <cassert>

namespace Engine {

void SdlInputTranslator::SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    // The window sizes are divisors in FromWindowPoint, so zero must not get in.
    assert(windowWidth > 0 && windowHeight > 0 && pixelWidth > 0 && pixelHeight > 0 &&
           "window sizes must be positive");
    _windowWidth = static_cast<float>(windowWidth);
    _windowHeight = static_cast<float>(windowHeight);
    _pixelWidth = static_cast<float>(pixelWidth);
    _pixelHeight = static_cast<float>(pixelHeight);
}

// With a 540 x 960 window and 1080 x 1920 pixels, the point (100, 200) becomes (200, 1520): scaled
// by 2, then y counted from the bottom.
Vec2 SdlInputTranslator::FromWindowPoint(float x, float y) const {
    const float sx = _pixelWidth / _windowWidth;
    const float sy = _pixelHeight / _windowHeight;
    return {x * sx, _pixelHeight - y * sy};
}

// The inputs are fractions of the window, so only the pixel size matters: y = 0.25 of 960 pixels
// gives 720.
Vec2 SdlInputTranslator::FromNormalized(float x, float y) const {
    return {x * _pixelWidth, (1.0f - y) * _pixelHeight};
}

// A finger already in the map keeps its id. Otherwise ids are tried from 0 up: with 0 and 2 in
// use, the new finger gets 1. A held mouse button counts as using 0.
std::int32_t SdlInputTranslator::AssignFinger(std::int64_t touchId, std::int64_t fingerId) {
    const auto key = std::make_pair(touchId, fingerId);
    if (auto it = _fingers.find(key); it != _fingers.end()) {
        return it->second;
    }
    std::int32_t id = 0;
    for (;;) {
        bool taken = id == 0 && _mouseDown;
        for (const auto& [k, used] : _fingers) {
            taken = taken || used == id;
        }
        if (!taken) {
            break;
        }
        ++id;
    }
    _fingers.emplace(key, id);
    return id;
}

bool SdlInputTranslator::Translate(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_FINGERDOWN: {
            const std::int32_t id = AssignFinger(e.tfinger.touchId, e.tfinger.fingerId);
            input.PointerDown(id, FromNormalized(e.tfinger.x, e.tfinger.y));
            return true;
        }
        case SDL_FINGERMOTION: {
            const auto it = _fingers.find({e.tfinger.touchId, e.tfinger.fingerId});
            if (it != _fingers.end()) {
                input.PointerMove(it->second, FromNormalized(e.tfinger.x, e.tfinger.y));
            }
            return true;
        }
        case SDL_FINGERUP: {
            const auto it = _fingers.find({e.tfinger.touchId, e.tfinger.fingerId});
            if (it != _fingers.end()) {
                input.PointerUp(it->second, FromNormalized(e.tfinger.x, e.tfinger.y));
                // Frees the id for the next finger, after the release has been queued with it.
                _fingers.erase(it);
            }
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touch screens also send mouse events made up from fingers; those are already counted.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
                // Ignored events still return true, because they are of a kind handled here.
                return true;
            }
            const Vec2 p = FromWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            // The flag pairs presses with releases: a second press or a stray release queues
            // nothing.
            if (e.type == SDL_MOUSEBUTTONDOWN && !_mouseDown) {
                _mouseDown = true;
                input.PointerDown(0, p);
            } else if (e.type == SDL_MOUSEBUTTONUP && _mouseDown) {
                _mouseDown = false;
                input.PointerUp(0, p);
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            // Hovering with no button held is not a touch.
            if (e.motion.which != SDL_TOUCH_MOUSEID && _mouseDown) {
                input.PointerMove(
                    0, FromWindowPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            }
            return true;
        default:
            return false;
    }
}

// Forgetting the fingers and the button here means that their real releases, if they arrive later,
// find no press and are dropped.
void SdlInputTranslator::CancelAll(Input& input) {
    if (_mouseDown) {
        input.PointerCancel(0);
        _mouseDown = false;
    }
    for (const auto& [key, id] : _fingers) {
        input.PointerCancel(id);
    }
    _fingers.clear();
}

}  // namespace Engine
