#pragma once
// SwipeSystem: turns a horizontal drag of the first finger into one of two events, at most one per
// touch. A plain object: its owner creates it, subscribes, and calls Update once every frame.
//
//   _swipes = std::make_unique<MyTools::Swipe::SwipeSystem>(Engine::Input::Of(GetWorld()));
//   _swipes->OnSwipeLeft.Subscribe([this] { NextPage(); });
//   void Update() override { _swipes->Update(); }
//
// Mind the names: a drag towards the right of the screen raises OnSwipeLeft (the content is
// pulled in from the left), a drag towards the left raises OnSwipeRight. A drag counts once its
// horizontal distance from where the touch began is more than 100 pixels; vertical movement is
// ignored. After an event nothing more is raised until a touch ends: a cancelled touch does not
// reset it, so the next touch raises nothing until it too has ended.
//
// The input must outlive the system (it is a world module: keep the system no longer than the
// world). Subscribing replaces the callback list in one atomic step (Engine::Event).

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace Engine {
class Input;
}

namespace MyTools::Swipe {

class SwipeSystem {
public:
    explicit SwipeSystem(const Engine::Input& input);

    Engine::Event<> OnSwipeLeft;
    Engine::Event<> OnSwipeRight;

    // Looks at the first touch of this frame.
    void Update();

    // How far, in screen pixels, a drag must go sideways to count.
    float MinSwipeDistX() const { return _minSwipeDistX; }
    bool IsSwipe() const { return _isSwipe; }

private:
    const Engine::Input* _input;
    float _minSwipeDistX;
    Engine::Vec2 _startPosTouch{0.0f};
    bool _isSwipe = false;
};

}  // namespace MyTools::Swipe
