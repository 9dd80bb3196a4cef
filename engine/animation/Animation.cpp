/*
 * Ticks the registered animators once per frame, in the world's animation phase. Each animator
 * stores its own slot in the list, with -1 meaning unregistered, so adding and removing need no
 * search. While Run walks the list, removal only blanks a slot, and the gaps are closed after the
 * walk.
 */
#include "engine/animation/Animation.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace Engine {

Animation::Animation(World& world) : _world(&world) {
    _callback = world.AddPhaseCallback(FramePhase::Animation, [this] { Run(); });
}

Animation::~Animation() {
    // The callback captures this, so it must not outlive the module.
    _world->RemoveCallback(_callback);
    for (Animator* a : _animators) {
        if (a != nullptr) {
            a->_module = nullptr;
            a->_moduleIndex = -1;
        }
    }
}

Animation& Animation::Of(World& world) {
    if (Animation* m = world.FindModule<Animation>()) {
        return *m;
    }
    return world.AddModule(std::make_unique<Animation>(world));
}

void Animation::Add(Animator& animator) {
    if (animator._moduleIndex >= 0) {
        return;
    }
    animator._module = this;
    animator._moduleIndex = static_cast<std::int32_t>(_animators.size());
    _animators.push_back(&animator);
}

void Animation::Remove(Animator& animator) {
    if (animator._moduleIndex < 0) {
        return;
    }
    const auto index = static_cast<std::size_t>(animator._moduleIndex);
    if (_walking) {
        // Moving the last animator here mid-walk could put it in a slot already passed, and it
        // would miss this frame.
        _animators[index] = nullptr;
        ++_holes;
    } else {
        // Swap with the last: the order of animators does not matter, each drives its own objects.
        Animator* last = _animators.back();
        _animators[index] = last;
        last->_moduleIndex = static_cast<std::int32_t>(index);
        _animators.pop_back();
    }
    // Must come after the swap: when the animator is itself the last one, the swap has just
    // written its old index back.
    animator._moduleIndex = -1;
}

void Animation::Run() {
    const float dt = _world->GetTime().DeltaTime();
    _walking = true;
    // Animators enabled during the walk (a curve switching an object on) start next frame.
    const std::size_t count = _animators.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = _animators[i];
        if (a == nullptr) {
            continue;
        }
        try {
            a->Tick(dt);
        } catch (const std::exception& e) {
            Log::Error("Exception in the animator on '{}': {}", a->GetObject().Name(), e.what());
        }
    }
    _walking = false;
    if (_holes > 0) {
        std::erase(_animators, nullptr);
        // Erasing shifts later entries down: with A, null, C, the stored index of C must go from 2
        // to 1.
        for (std::size_t i = 0; i < _animators.size(); ++i) {
            _animators[i]->_moduleIndex = static_cast<std::int32_t>(i);
        }
        _holes = 0;
    }
}

}  // namespace Engine
