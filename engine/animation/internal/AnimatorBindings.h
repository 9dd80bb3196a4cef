#pragma once
// The resolved form of a controller's curves for one animator: which object or component each curve
// drives, found once when the animator binds, so that a frame only evaluates curves and writes.
// Targets are held by Ref<>: a bound object destroyed later is skipped, never touched.

#include "engine/animation/AnimationController.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Engine::Internal {

// One animated value of a layer.
struct BoundChannel {
    AnimatedProperty Property = AnimatedProperty::LocalPositionX;
    Ref<Component> Target;                      // ComponentFloat only
    const AnimatableProperty* Float = nullptr;  // ComponentFloat only
    // The value when the animator bound: what a state that does not animate it shows.
    float Default = 0.0f;
};

// One object a layer animates, with the channels of its transform and active flag (-1: not animated).
struct BoundSlot {
    Ref<SceneObject> Object;
    std::array<int, 3> Position{-1, -1, -1};
    std::array<int, 3> Scale{-1, -1, -1};
    // Euler x, y, z or quaternion x, y, z, w; a rotation is always animated as a whole.
    std::array<int, 4> Rotation{-1, -1, -1, -1};
    bool RotationIsQuat = false;
    int Active = -1;
    // The object's LocalChangeStamp right after this layer last wrote it: while it is the same,
    // the object holds exactly what was written, and a layer at rest has nothing to put back.
    std::uint64_t WrittenStamp = ~std::uint64_t{0};
};

struct StateCurve {
    int State = 0;
    int Channel = 0;
    const Curve* Values = nullptr;  // owned by the controller's clip, which the animator keeps alive
};

// Every list of a bound layer lives in one allocation: their sizes are all known once the layer
// is bound, and a level of a thousand rolls binds and frees a thousand layers.
struct BoundLayer {
    std::span<BoundSlot> Slots;
    std::span<const BoundChannel> Channels;
    std::span<const int> FloatChannels;
    std::span<const StateCurve> Curves;  // every state's curves, by state
    std::span<float> A;                  // scratch: source pose
    std::span<float> B;                  // scratch: destination pose while blending
    bool Sampled = false;                // A holds a pose
    std::unique_ptr<std::byte[]> Storage;
};

// Binds every curve of every state of layer against root's hierarchy. Curves whose target is missing
// are logged with owner's name and left out.
BoundLayer BindLayer(const AnimationController& controller, int layer, SceneObject& root,
                     const ComponentRegistry& registry, const std::string& owner);

// Writes the pose of state at clipTime, blended towards next at nextClipTime by weight when next is
// not -1.
// resample false writes the values sampled last time again (a layer at rest): the curves are not
// evaluated, and since a transform ignores a write of the values it has, only what something else
// moved since is put back.
void WriteLayerPose(BoundLayer& bound, int state, float clipTime, int next, float nextClipTime, float weight,
                    bool resample = true);

}  // namespace Engine::Internal
