/*
 * Turns clip and controller JSON into immutable objects, checking the content on the way and
 * stopping at the first fault. Each JSON object is wrapped in a JsonObject together with its
 * accepted keys and its pointer, so that a fault is reported where it sits. A controller is read
 * in a fixed order, parameters and clips before layers, because states name clips and conditions
 * name parameters. The maps filled on the way turn those names into the indices the controller
 * stores.
 */
#include "engine/animation/AnimationParsing.h"

#include "engine/animation/AnimationHash.h"
#include "engine/animation/internal/JsonObject.h"
#include "engine/core/ContentError.h"

#include <array>
#include <set>
#include <unordered_map>
#include <utility>

namespace Engine {

namespace {

using Internal::JsonObject;

// Extends a JSON pointer by an array index: "/layers" and 2 give "/layers/2".
std::string At(const std::string& pointer, std::size_t index) {
    return pointer + "/" + std::to_string(index);
}

// "localPosition.x" and friends; anything else of the form "Type.name" names a component's float.
bool ParseProperty(const std::string& text, AnimationCurveBinding& out) {
    struct Named {
        std::string_view Name;
        AnimatedProperty Property;
    };
    using P = AnimatedProperty;
    static constexpr std::array<Named, 14> Transform{{
        {"localPosition.x", P::LocalPositionX},
        {"localPosition.y", P::LocalPositionY},
        {"localPosition.z", P::LocalPositionZ},
        {"localEulerAngles.x", P::LocalEulerX},
        {"localEulerAngles.y", P::LocalEulerY},
        {"localEulerAngles.z", P::LocalEulerZ},
        {"localRotation.x", P::LocalRotationX},
        {"localRotation.y", P::LocalRotationY},
        {"localRotation.z", P::LocalRotationZ},
        {"localRotation.w", P::LocalRotationW},
        {"localScale.x", P::LocalScaleX},
        {"localScale.y", P::LocalScaleY},
        {"localScale.z", P::LocalScaleZ},
        {"active", P::Active},
    }};
    // The table is searched before the text is split, because "active" has no dot and would be
    // refused below.
    for (const Named& n : Transform) {
        if (n.Name == text) {
            out.Property = n.Property;
            return true;
        }
    }
    // Splits at the first dot, so "Lamp.color.r" gives the type "Lamp" and the name "color.r".
    // Text without a dot, or with nothing before or after it, is refused.
    const auto dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
        return false;
    }
    const std::string type = text.substr(0, dot);
    // A transform property with a wrong axis is a typo, not a component called "localPosition".
    if (type == "localPosition" || type == "localEulerAngles" || type == "localRotation" ||
        type == "localScale") {
        return false;
    }
    // Neither name is checked against registered components here, so a misspelt component type
    // still parses.
    out.Property = P::ComponentFloat;
    out.ComponentType = type;
    out.PropertyName = text.substr(dot + 1);
    return true;
}

CurveInterpolation ParseInterpolation(const JsonObject& key) {
    const std::string name = key.String("interpolation", "linear");
    if (name == "constant") {
        return CurveInterpolation::Constant;
    }
    if (name == "linear") {
        return CurveInterpolation::Linear;
    }
    if (name == "tangent") {
        return CurveInterpolation::Tangent;
    }
    // Fail must not return, since there is no value to give back for an unknown name.
    key.Fail("interpolation", "unknown interpolation '" + name + "' (expected constant, linear or tangent)");
}

// Reads one curve. A missing path becomes "", the animator's own object, while the property is
// asked for without a default and must be one that ParseProperty accepts.
AnimationCurveBinding ParseCurve(const nlohmann::json& json, const std::string& file,
                                 const std::string& pointer) {
    JsonObject o(json, file, pointer, {"path", "property", "keys"});
    AnimationCurveBinding binding;
    binding.Path = o.String("path", "");
    const std::string property = o.String("property");
    if (!ParseProperty(property, binding)) {
        o.Fail("property",
               "unknown property '" + property +
                   "' (expected localPosition.x/y/z, localEulerAngles.x/y/z, localRotation.x/y/z/w, "
                   "localScale.x/y/z, active or <ComponentType>.<name>)");
    }
    const nlohmann::json& keys = o.Array("keys", true);
    if (keys.empty()) {
        o.Fail("keys", "a curve needs at least one key");
    }
    std::vector<CurveKey> parsed;
    parsed.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        JsonObject k(keys[i], file, At(o.PointerOf("keys"), i),
                     {"time", "value", "inTangent", "outTangent", "interpolation"});
        CurveKey key;
        key.Time = k.Number("time");
        key.Value = k.Number("value");
        key.InTangent = k.Number("inTangent", 0.0f);
        key.OutTangent = k.Number("outTangent", 0.0f);
        key.Interpolation = ParseInterpolation(k);
        // Equal times are refused as well as falling ones: 0, 0.5, 0.5 fails at the third key. The
        // first key has no predecessor to be compared with.
        if (!parsed.empty() && key.Time <= parsed.back().Time) {
            k.Fail("time", "keys must be in increasing time order (previous key at " +
                               std::to_string(parsed.back().Time) + " s)");
        }
        parsed.push_back(key);
    }
    binding.Values = Curve(std::move(parsed));
    return binding;
}

}  // namespace

// Length and frame rate are checked before the clip is built, so bad content ends in an error that
// points at the key instead of tripping the constructor's asserts.
AnimationClip ParseAnimationClip(const nlohmann::json& json, const std::string& file,
                                 const std::string& pointer) {
    JsonObject o(json, file, pointer, {"name", "length", "frameRate", "loop", "curves"});
    std::string name = o.String("name");
    if (name.empty()) {
        o.Fail("name", "a clip needs a name");
    }
    const float length = o.Number("length");
    if (length <= 0.0f) {
        o.Fail("length", "a clip's length must be above 0 seconds");
    }
    const float frameRate = o.Number("frameRate", 60.0f);
    if (frameRate <= 0.0f) {
        o.Fail("frameRate", "a clip's frame rate must be above 0");
    }
    const bool loop = o.Bool("loop", false);
    const nlohmann::json& curves = o.Array("curves", false);
    std::vector<AnimationCurveBinding> bindings;
    // Path and property pairs already taken in this clip. One path may carry many properties and
    // one property may appear on many paths, but a repeated pair would have two curves driving the
    // same value.
    std::set<std::pair<std::string, std::string>> seen;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const std::string at = At(o.PointerOf("curves"), i);
        AnimationCurveBinding b = ParseCurve(curves[i], file, at);
        // Taken from the raw JSON again because the binding keeps an enum value rather than the
        // text. ParseCurve has already read this key as a string.
        const std::string property = curves[i]["property"].get<std::string>();
        if (!seen.insert({b.Path, property}).second) {
            throw ContentError(file, at, "a second curve for '" + property + "' on path '" + b.Path + "'");
        }
        bindings.push_back(std::move(b));
    }
    return AnimationClip(std::move(name), length, frameRate, loop, std::move(bindings));
}

// Collects plain vectors and moves them into the controller at the end. The name maps are needed
// only during the call, as the finished controller refers to things by index.
AnimationController ParseAnimationController(const nlohmann::json& json, const std::string& file) {
    JsonObject root(json, file, "", {"parameters", "clips", "layers"});

    std::vector<AnimatorParameter> parameters;
    // Maps a name to its position in the JSON array. That is also its position in the vector,
    // since each element adds one entry or ends the parse.
    std::unordered_map<std::string, int> parameterIndex;
    const nlohmann::json& params = root.Array("parameters", false);
    for (std::size_t i = 0; i < params.size(); ++i) {
        JsonObject p(params[i], file, At(root.PointerOf("parameters"), i), {"name", "type", "default"});
        AnimatorParameter param;
        param.Name = p.String("name");
        const std::string type = p.String("type", "bool");
        if (type != "bool") {
            p.Fail("type", "unknown parameter type '" + type + "' (only bool parameters exist)");
        }
        param.DefaultValue = p.Bool("default", false);
        // For a repeated name, emplace changes nothing and reports false. It copies the name into
        // the map, so param can still be moved afterwards.
        if (!parameterIndex.emplace(param.Name, static_cast<int>(i)).second) {
            p.Fail("name", "a second parameter named '" + param.Name + "'");
        }
        parameters.push_back(std::move(param));
    }

    std::vector<std::shared_ptr<const AnimationClip>> clips;
    // States pick clips by name, so a clip name may occur only once in the whole controller.
    std::unordered_map<std::string, int> clipIndex;
    const nlohmann::json& clipsJson = root.Array("clips", false);
    for (std::size_t i = 0; i < clipsJson.size(); ++i) {
        const std::string at = At(root.PointerOf("clips"), i);
        // Passing the pointer along makes faults inside an embedded clip point into the controller
        // file, for example at "/clips/1/length".
        auto clip = std::make_shared<const AnimationClip>(ParseAnimationClip(clipsJson[i], file, at));
        if (!clipIndex.emplace(clip->Name(), static_cast<int>(i)).second) {
            throw ContentError(file, at + "/name", "a second clip named '" + clip->Name() + "'");
        }
        clips.push_back(std::move(clip));
    }

    const nlohmann::json& layersJson = root.Array("layers", true);
    if (layersJson.empty()) {
        root.Fail("layers", "a controller needs at least one layer");
    }
    std::vector<AnimatorLayer> layers;
    for (std::size_t li = 0; li < layersJson.size(); ++li) {
        JsonObject l(layersJson[li], file, At(root.PointerOf("layers"), li),
                     {"name", "defaultState", "states"});
        AnimatorLayer layer;
        // Without a name the first layer becomes "Base Layer" and the third "Layer 2". The name
        // matters to lookups because the controller hashes it into the full path of each state.
        layer.Name = l.String("name", li == 0 ? "Base Layer" : "Layer " + std::to_string(li));
        const nlohmann::json& statesJson = l.Array("states", true);
        if (statesJson.empty()) {
            l.Fail("states", "a layer needs at least one state");
        }
        // Names first, so that a transition may lead to a state listed after its source.
        std::unordered_map<std::string, int> stateIndex;
        for (std::size_t si = 0; si < statesJson.size(); ++si) {
            JsonObject s(statesJson[si], file, At(l.PointerOf("states"), si),
                         {"name", "clip", "speed", "transitions"});
            const std::string name = s.String("name");
            if (name.empty()) {
                s.Fail("name", "a state needs a name");
            }
            // Names need to be unique within one layer only; two layers may each have an "Idle".
            if (!stateIndex.emplace(name, static_cast<int>(si)).second) {
                s.Fail("name", "a second state named '" + name + "' in this layer");
            }
        }
        // The second pass walks the array in the same order as the first, so each state lands in
        // layer.States at the index that stateIndex holds for it.
        for (std::size_t si = 0; si < statesJson.size(); ++si) {
            JsonObject s(statesJson[si], file, At(l.PointerOf("states"), si),
                         {"name", "clip", "speed", "transitions"});
            AnimatorState state;
            state.Name = s.String("name");
            // Without this key Clip stays -1 and the state plays nothing. A name that is given but
            // unknown is an error.
            if (s.Has("clip")) {
                const std::string clipName = s.String("clip");
                auto it = clipIndex.find(clipName);
                if (it == clipIndex.end()) {
                    s.Fail("clip", "no clip named '" + clipName + "' in this controller");
                }
                state.Clip = it->second;
            }
            // Any sign is accepted: a negative speed plays the clip backwards and 0 stops the
            // state's time.
            state.Speed = s.Number("speed", 1.0f);
            const nlohmann::json& transitions = s.Array("transitions", false);
            for (std::size_t ti = 0; ti < transitions.size(); ++ti) {
                JsonObject t(transitions[ti], file, At(s.PointerOf("transitions"), ti),
                             {"to", "conditions", "hasExitTime", "exitTime", "duration", "offset"});
                AnimatorTransition tr;
                const std::string to = t.String("to");
                // The map covers this layer alone, so a transition cannot lead to another layer.
                // It may lead back to its own source state.
                auto dest = stateIndex.find(to);
                if (dest == stateIndex.end()) {
                    t.Fail("to", "no state named '" + to + "' in this layer");
                }
                tr.Destination = dest->second;
                tr.HasExitTime = t.Bool("hasExitTime", false);
                // Values above 1 are useful: with 2.5, a looping state started at 0 first leaves
                // halfway through its third pass.
                tr.ExitTime = t.Number("exitTime", 1.0f);
                if (tr.ExitTime < 0.0f) {
                    t.Fail("exitTime", "an exit time cannot be negative");
                }
                tr.Duration = t.Number("duration", 0.0f);
                if (tr.Duration < 0.0f) {
                    t.Fail("duration", "a duration cannot be negative");
                }
                // No range check is made here. During playback, ClipTime wraps such a time for
                // looping clips and clamps it to 0 .. 1 for others.
                tr.Offset = t.Number("offset", 0.0f);
                const nlohmann::json& conditions = t.Array("conditions", false);
                for (std::size_t ci = 0; ci < conditions.size(); ++ci) {
                    JsonObject c(conditions[ci], file, At(t.PointerOf("conditions"), ci),
                                 {"parameter", "value"});
                    const std::string param = c.String("parameter");
                    auto p = parameterIndex.find(param);
                    if (p == parameterIndex.end()) {
                        c.Fail("parameter", "no parameter named '" + param + "' in this controller");
                    }
                    // The value defaults to true, so a condition that gives only a parameter
                    // requires it to be on.
                    tr.Conditions.push_back({p->second, c.Bool("value", true)});
                }
                if (!tr.HasExitTime && tr.Conditions.empty()) {
                    // It would fire on every frame and the source state would never be seen.
                    t.Fail("", "a transition without an exit time needs at least one condition");
                }
                state.Transitions.push_back(std::move(tr));
            }
            layer.States.push_back(std::move(state));
        }
        // Without this key DefaultState stays 0, the first state listed.
        if (l.Has("defaultState")) {
            const std::string name = l.String("defaultState");
            auto it = stateIndex.find(name);
            if (it == stateIndex.end()) {
                l.Fail("defaultState", "no state named '" + name + "' in this layer");
            }
            layer.DefaultState = it->second;
        }
        layers.push_back(std::move(layer));
    }
    // The constructor fills in the hashes and asserts the state, clip and destination indices
    // resolved above.
    return AnimationController(std::move(parameters), std::move(layers), std::move(clips));
}

}  // namespace Engine
