/*
 * Takes over the parameters, layers and clips, fills in the name hashes and asserts that default
 * states, clips and transition destinations are in range. The lookups then scan those vectors from
 * the front and give -1 or nullptr when nothing matches. Parameters and states are found by the
 * hashes computed here, clips by their text.
 */
#include "engine/animation/AnimationController.h"

#include "engine/animation/AnimationHash.h"

#include <cassert>

namespace Engine {

AnimationController::AnimationController(std::vector<AnimatorParameter> parameters,
                                         std::vector<AnimatorLayer> layers,
                                         std::vector<std::shared_ptr<const AnimationClip>> clips)
    : _parameters(std::move(parameters)), _layers(std::move(layers)), _clips(std::move(clips)) {
    for (AnimatorParameter& p : _parameters) {
        p.NameHash = AnimationHash(p.Name);
    }
    for (AnimatorLayer& layer : _layers) {
        assert(!layer.States.empty() && "a layer needs at least one state");
        assert(layer.DefaultState >= 0 && layer.DefaultState < static_cast<int>(layer.States.size()) &&
               "default state out of range");
        for (AnimatorState& s : layer.States) {
            s.NameHash = AnimationHash(s.Name);
            // State "Idle" on layer "Base Layer" hashes "Base Layer.Idle".
            s.FullPathHash = AnimationHash(layer.Name + "." + s.Name);
            assert(s.Clip >= -1 && s.Clip < static_cast<int>(_clips.size()) && "state clip out of range");
            // The attribute prevents an unused-variable warning when NDEBUG removes the assert.
            for ([[maybe_unused]] const AnimatorTransition& t : s.Transitions) {
                assert(t.Destination >= 0 && t.Destination < static_cast<int>(layer.States.size()) &&
                       "transition destination out of range");
            }
        }
    }
}

int AnimationController::FindParameter(std::int32_t nameHash) const {
    for (std::size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].NameHash == nameHash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimationController::FindState(int layer, std::int32_t hash) const {
    // Must come before the cast below, which would turn a negative layer into a huge index.
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) {
        return -1;
    }
    const auto& states = _layers[static_cast<std::size_t>(layer)].States;
    for (std::size_t i = 0; i < states.size(); ++i) {
        // The first state matching either hash wins.
        if (states[i].NameHash == hash || states[i].FullPathHash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const AnimationClip* AnimationController::FindClip(std::string_view name) const {
    for (const auto& c : _clips) {
        if (c->Name() == name) {
            // Borrowed pointer: valid only while some shared_ptr still owns the clip.
            return c.get();
        }
    }
    return nullptr;
}

}  // namespace Engine
