/*
 * Polls touch 0 as a small state machine: Began records the origin, Moved measures against it, and
 * Ended allows the next event. Distance runs from the origin rather than the previous frame, so a
 * slow drag still adds up.
 */
#include "MyTools/Swipe/SwipeSystem.h"

#include "engine/input/Input.h"

#include <cmath>

namespace MyTools::Swipe {

SwipeSystem::SwipeSystem(const Engine::Input& input) : _input(&input), _minSwipeDistX(100.0f) {}

void SwipeSystem::Update() {
    if (_input->TouchCount() == 0) {
        return;
    }
    const Engine::Touch& touch = _input->GetTouch(0);
    switch (touch.Phase) {
        case Engine::TouchPhase::Began:
            _startPosTouch = touch.Position;
            break;
        case Engine::TouchPhase::Moved: {
            const float dx = touch.Position.x - _startPosTouch.x;
            // From a start at x 300, reaching 400 is exactly 100 and raises nothing; 401 raises
            // OnSwipeLeft.
            if (std::abs(dx) <= _minSwipeDistX || _isSwipe) {
                break;
            }
            // Set before the callbacks run, so a callback that calls Update again raises nothing.
            _isSwipe = true;
            if (dx > 0.0f) {
                OnSwipeLeft.Raise();
            } else {
                OnSwipeRight.Raise();
            }
            break;
        }
        case Engine::TouchPhase::Ended:
            _isSwipe = false;
            break;
        case Engine::TouchPhase::Stationary:
        case Engine::TouchPhase::Cancelled:
            break;
    }
}

}  // namespace MyTools::Swipe
