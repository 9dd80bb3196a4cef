#pragma once
// AnimationController: an immutable state machine shared by animators. Boolean parameters, and
// layers of states; each state plays a clip (or nothing) at a speed and lists the transitions that
// may leave it. Indices below refer into the controller's own vectors; the parser checks them, the
// constructor asserts them.

#include "engine/animation/AnimationClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct AnimatorParameter {
    std::string Name;
    bool DefaultValue = false;
    std::int32_t NameHash = 0;  // filled by the controller
};

// True when the parameter at ParameterIndex equals Value.
struct AnimatorCondition {
    int ParameterIndex = 0;
    bool Value = true;
};

struct AnimatorTransition {
    int Destination = 0;                        // state index in the same layer
    std::vector<AnimatorCondition> Conditions;  // all must hold
    // With an exit time the transition also waits for the source state's normalized time to reach
    // ExitTime (for a looping clip: to pass ExitTime + k on any pass k).
    bool HasExitTime = false;
    float ExitTime = 1.0f;
    float Duration = 0.0f;  // seconds of cross-fade; 0 switches at once
    float Offset = 0.0f;    // normalized time the destination starts from
};

struct AnimatorState {
    std::string Name;
    int Clip = -1;  // index into the controller's clips; -1 plays nothing for one second
    // Multiplies the clip's rate. Negative plays the clip backwards: normalized time still grows
    // from 0, and normalized time r shows the clip at 1 - r.
    float Speed = 1.0f;
    std::vector<AnimatorTransition> Transitions;
    std::int32_t NameHash = 0;      // filled by the controller: AnimationHash(Name)
    std::int32_t FullPathHash = 0;  // AnimationHash(layer name + "." + Name)
};

struct AnimatorLayer {
    std::string Name;
    int DefaultState = 0;
    std::vector<AnimatorState> States;
};

class AnimationController {
public:
    AnimationController(std::vector<AnimatorParameter> parameters, std::vector<AnimatorLayer> layers,
                        std::vector<std::shared_ptr<const AnimationClip>> clips);

    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorLayer>& Layers() const { return _layers; }
    const std::vector<std::shared_ptr<const AnimationClip>>& Clips() const { return _clips; }

    // Index of the parameter with this name hash, or -1.
    int FindParameter(std::int32_t nameHash) const;
    // Index of the state on layer whose name hash or full path hash is hash, or -1.
    int FindState(int layer, std::int32_t hash) const;
    // The clip with this name, or nullptr.
    const AnimationClip* FindClip(std::string_view name) const;

private:
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorLayer> _layers;
    std::vector<std::shared_ptr<const AnimationClip>> _clips;
};

}  // namespace Engine
