/*
 * Builds a clip by moving the name and curves into place, then asserts that length and frame rate
 * are above 0, which a NaN would also fail.
 */
#include "engine/animation/AnimationClip.h"

#include <cassert>

namespace Engine {

AnimationClip::AnimationClip(std::string name, float length, float frameRate, bool loop,
                             std::vector<AnimationCurveBinding> curves)
    : _name(std::move(name)),
      _length(length),
      _frameRate(frameRate),
      _loop(loop),
      _curves(std::move(curves)) {
    assert(_length > 0.0f && "a clip needs a length above 0 seconds");
    assert(_frameRate > 0.0f && "a clip needs a frame rate above 0");
}

}  // namespace Engine
