#pragma once
// Animation: the world module that advances enabled animators and writes their poses in the
// frame's Animation phase (after tweens, before late hooks). Animators join it when enabled and
// leave when disabled; it is added to the world by the first animator that needs it.

#include "engine/core/World.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Animator;

class Animation {
public:
    explicit Animation(World& world);
    ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // The world's animation module, added on first use.
    static Animation& Of(World& world);

    // Enabled animators on active objects.
    std::size_t AnimatorCount() const { return _animators.size() - _holes; }

private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Run();

    World* _world;
    CallbackId _callback = 0;
    // Removal during a walk leaves a hole, filled in after it, so indices stay put.
    std::vector<Animator*> _animators;
    std::size_t _holes = 0;
    bool _walking = false;
};

}  // namespace Engine
