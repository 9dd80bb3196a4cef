#pragma once
// AnimationClip: an immutable authored motion. A name, a length in seconds, a frame rate, whether it
// loops, and curves that each drive one property of the animator's object or of a descendant.
// Clips are shared (std::shared_ptr<const AnimationClip>) by every animator whose controller uses
// them; nothing changes them after parsing.

#include "engine/core/Curve.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// What a curve drives. Transform components are in the parent's space, rotations as Euler degrees
// (the convention of Math.h) or as quaternion components; Active is on above 0.5.
enum class AnimatedProperty : std::uint8_t {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerX,
    LocalEulerY,
    LocalEulerZ,
    LocalRotationX,
    LocalRotationY,
    LocalRotationZ,
    LocalRotationW,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    Active,
    ComponentFloat,  // a float a component type registered with ComponentType<T>::Animatable
};

struct AnimationCurveBinding {
    // From the animator's object: "" is the object itself, "Model/Arm" its child "Model", then that
    // child's child "Arm" (the first child of that name at each step).
    std::string Path;
    AnimatedProperty Property = AnimatedProperty::LocalPositionX;
    // For ComponentFloat only: the registered component type name and the animatable's name.
    std::string ComponentType;
    std::string PropertyName;
    // Keyed in seconds of clip time, 0 .. Length.
    Curve Values;
};

class AnimationClip {
public:
    // length and frameRate must be above 0 (the parser reports bad content before this).
    AnimationClip(std::string name, float length, float frameRate, bool loop,
                  std::vector<AnimationCurveBinding> curves);

    const std::string& Name() const { return _name; }
    // Seconds.
    float Length() const { return _length; }
    // Frames per second; Length() * FrameRate() is the clip's frame count.
    float FrameRate() const { return _frameRate; }
    bool Loop() const { return _loop; }
    const std::vector<AnimationCurveBinding>& Curves() const { return _curves; }

private:
    std::string _name;
    float _length;
    float _frameRate;
    bool _loop;
    std::vector<AnimationCurveBinding> _curves;
};

}  // namespace Engine
