/*
 * Turns the curve bindings of one controller layer into resolved targets, then samples and writes
 * that layer's pose. BindLayer comes first: a Binder looks up each path and gives each driven
 * value a channel, and Pack copies the resulting lists into one block. WriteLayerPose then runs
 * per pose: Sample fills one float per channel, and slots (one per object) and float channels read
 * those floats by index. The bound layer points into the controller's clips and the registry's
 * animatables, so both must outlive it.
 */
#include "engine/animation/internal/AnimatorBindings.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine::Internal {

namespace {

// Consumes one name per pass: "Model/Arm" looks for Model, then Arm, and an empty path returns
// root itself. A step with no matching child sets at to null, which ends the walk and is the
// result.
SceneObject* FindPath(SceneObject& root, std::string_view path) {
    SceneObject* at = &root;
    while (!path.empty() && at != nullptr) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        SceneObject* found = nullptr;
        for (std::size_t i = 0; i < at->ChildCount() && found == nullptr; ++i) {
            if (at->ChildAt(i).Name() == name) {
                found = &at->ChildAt(i);
            }
        }
        at = found;
    }
    return at;
}

// Works only while each group's enumerators stay adjacent and in axis order in AnimatedProperty:
// LocalPositionZ minus LocalPositionX must be 2.
int AxisOf(AnimatedProperty p, AnimatedProperty first) {
    return static_cast<int>(p) - static_cast<int>(first);
}

// A layer's lists as binding finds them, before they are packed into a BoundLayer.
struct Lists {
    // One per animated object; its members are indexes into Channels, negative for what no curve
    // drives.
    std::vector<BoundSlot> Slots;
    // A channel's index here is also its place in both sampled poses.
    std::vector<BoundChannel> Channels;
    std::vector<int> FloatChannels;
    // Sorted by state, which Sample's binary search needs; BindLayer keeps the order by visiting
    // states from 0 up.
    std::vector<StateCurve> Curves;
};

class Binder {
public:
    Binder(Lists& out, SceneObject& root, const ComponentRegistry& registry, const std::string& owner)
        : _out(out), _root(root), _registry(registry), _owner(owner) {}

    // The channel that drives binding, made on first use; -1 if its target cannot be found.
    int ChannelFor(const AnimationCurveBinding& binding, const std::string& clip) {
        SceneObject* object = FindPath(_root, binding.Path);
        if (object == nullptr) {
            Log::Warn("Animator on '{}': clip '{}' animates '{}', which does not exist", _owner, clip,
                      binding.Path);
            return -1;
        }
        if (binding.Property == AnimatedProperty::ComponentFloat) {
            return FloatChannel(*object, binding, clip);
        }
        BoundSlot& slot = SlotFor(*object);
        const Transform& t = object->GetTransform();
        using P = AnimatedProperty;
        const P p = binding.Property;
        if (p >= P::LocalPositionX && p <= P::LocalPositionZ) {
            const int axis = AxisOf(p, P::LocalPositionX);
            // The value found at binding time becomes the channel's default, which is written for
            // states that have no curve for it.
            return Ensure(slot.Position[static_cast<std::size_t>(axis)], p, t.LocalPosition()[axis]);
        }
        if (p >= P::LocalScaleX && p <= P::LocalScaleZ) {
            const int axis = AxisOf(p, P::LocalScaleX);
            return Ensure(slot.Scale[static_cast<std::size_t>(axis)], p, t.LocalScale()[axis]);
        }
        if (p == P::Active) {
            return Ensure(slot.Active, p, object->ActiveSelf() ? 1.0f : 0.0f);
        }
        const bool quat = p >= P::LocalRotationX && p <= P::LocalRotationW;
        // Index 0 stands for the whole group, since its channels are created together. The first
        // rotation curve to arrive fixes Euler or quaternion form for this object on this layer.
        if (slot.Rotation[0] < 0) {
            // The whole rotation becomes a group of channels, so that states animating only one
            // angle still blend and write a complete rotation.
            slot.RotationIsQuat = quat;
            if (quat) {
                const Quat q = t.LocalRotation();
                // In enumerator order, so AxisOf finds each part; RotationOf reorders them for the
                // constructor, which takes w first.
                const float parts[4] = {q.x, q.y, q.z, q.w};
                for (std::size_t i = 0; i < 4; ++i) {
                    Ensure(slot.Rotation[i],
                           static_cast<P>(static_cast<int>(P::LocalRotationX) + static_cast<int>(i)),
                           parts[i]);
                }
            } else {
                const Vec3 e = t.LocalEulerAngles();
                for (std::size_t i = 0; i < 3; ++i) {
                    Ensure(slot.Rotation[i],
                           static_cast<P>(static_cast<int>(P::LocalEulerX) + static_cast<int>(i)),
                           e[static_cast<int>(i)]);
                }
            }
        } else if (slot.RotationIsQuat != quat) {
            Log::Warn(
                "Animator on '{}': clip '{}' animates the rotation of '{}' both as Euler angles and as a "
                "quaternion; the later curves are ignored",
                _owner, clip, binding.Path);
            return -1;
        }
        const int index = quat ? AxisOf(p, P::LocalRotationX) : AxisOf(p, P::LocalEulerX);
        return slot.Rotation[static_cast<std::size_t>(index)];
    }

private:
    // Curves on the same object share one slot, so its transform gets at most one SetLocal per
    // layer write.
    BoundSlot& SlotFor(SceneObject& object) {
        for (BoundSlot& s : _out.Slots) {
            if (s.Object.Unchecked() == &object) {
                return s;
            }
        }
        BoundSlot& s = _out.Slots.emplace_back();
        s.Object = &object;
        return s;
    }

    // index is the slot's own member, filled on first use. Later curves for the same property,
    // from whichever state, get the same channel, which is what lets two states blend; current is
    // then ignored.
    int Ensure(int& index, AnimatedProperty p, float current) {
        if (index < 0) {
            index = static_cast<int>(_out.Channels.size());
            _out.Channels.push_back({p, {}, nullptr, current});
        }
        return index;
    }

    // Takes the first component of the registered type on the object, so a second one of that type
    // is not driven. An unknown type leaves both lookups null and ends in the warning.
    int FloatChannel(SceneObject& object, const AnimationCurveBinding& binding, const std::string& clip) {
        const ComponentTypeInfo* type = _registry.Find(binding.ComponentType);
        Component* component = nullptr;
        for (std::size_t i = 0; type != nullptr && i < object.ComponentCount() && component == nullptr; ++i) {
            if (_registry.TypeOf(object.ComponentAt(i)) == type) {
                component = &object.ComponentAt(i);
            }
        }
        const AnimatableProperty* property = nullptr;
        if (type != nullptr) {
            auto it = type->Animatables.find(binding.PropertyName);
            property = it == type->Animatables.end() ? nullptr : &it->second;
        }
        if (component == nullptr || property == nullptr) {
            Log::Warn("Animator on '{}': clip '{}' animates {}.{} on '{}', which has no such {}", _owner,
                      clip, binding.ComponentType, binding.PropertyName, binding.Path,
                      component == nullptr ? "component" : "animatable property");
            return -1;
        }
        // Component floats have no slot to remember their channel, so reuse is found by component
        // and property.
        for (const int c : _out.FloatChannels) {
            const BoundChannel& ch = _out.Channels[static_cast<std::size_t>(c)];
            if (ch.Target.Unchecked() == component && ch.Float == property) {
                return c;
            }
        }
        const int index = static_cast<int>(_out.Channels.size());
        _out.Channels.push_back(
            {AnimatedProperty::ComponentFloat, component, property, property->Get(*component)});
        _out.FloatChannels.push_back(index);
        return index;
    }

    Lists& _out;
    SceneObject& _root;
    const ComponentRegistry& _registry;
    const std::string& _owner;
};

// The lists in one allocation, each at its alignment, and the two poses' scratch after them.
BoundLayer Pack(const Lists& lists) {
    static_assert(std::is_trivially_destructible_v<BoundSlot> &&
                      std::is_trivially_destructible_v<BoundChannel> &&
                      std::is_trivially_destructible_v<StateCurve>,
                  "a packed layer is freed without destroying its elements");
    static_assert(alignof(BoundSlot) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__ &&
                      alignof(BoundChannel) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
                  "the storage is a plain new[] of bytes");
    std::size_t size = 0;
    // Reserves bytes at the next multiple of align and returns their offset: at size 20, align 8
    // and 16 bytes it returns 24 and leaves size at 40.
    auto room = [&size](std::size_t align, std::size_t bytes) {
        size = (size + align - 1) / align * align;
        const std::size_t at = size;
        size += bytes;
        return at;
    };
    const std::size_t channels = lists.Channels.size();
    const std::size_t slotsAt = room(alignof(BoundSlot), lists.Slots.size() * sizeof(BoundSlot));
    const std::size_t channelsAt = room(alignof(BoundChannel), channels * sizeof(BoundChannel));
    const std::size_t floatsAt = room(alignof(int), lists.FloatChannels.size() * sizeof(int));
    const std::size_t curvesAt = room(alignof(StateCurve), lists.Curves.size() * sizeof(StateCurve));
    const std::size_t posesAt = room(alignof(float), 2 * channels * sizeof(float));

    BoundLayer out;
    if (size == 0) {
        return out;
    }
    // The spans set below point into this heap block, not into out, so returning or moving the
    // layer leaves them valid.
    out.Storage.reset(new std::byte[size]);
    std::byte* base = out.Storage.get();
    auto place = [base](const auto& list, std::size_t at) {
        using T = typename std::decay_t<decltype(list)>::value_type;
        T* first = reinterpret_cast<T*>(base + at);
        std::uninitialized_copy(list.begin(), list.end(), first);
        return std::span<T>(first, list.size());
    };
    out.Slots = place(lists.Slots, slotsAt);
    out.Channels = place(lists.Channels, channelsAt);
    out.FloatChannels = place(lists.FloatChannels, floatsAt);
    out.Curves = place(lists.Curves, curvesAt);
    auto* poses = reinterpret_cast<float*>(base + posesAt);
    std::uninitialized_fill_n(poses, 2 * channels, 0.0f);
    out.A = std::span<float>(poses, channels);
    out.B = std::span<float>(poses + channels, channels);
    return out;
}

// Defaults go in first, so channels the state has no curve for still get a value; a state without
// a clip yields defaults only. lower_bound finds the state's run of curves: with entries for
// states 0, 0, 2, 2, asking for 2 starts at the third, and asking for 1 lands there too but the
// loop ends at once. If two curves share a channel, the later one wins.
void Sample(const BoundLayer& bound, int state, float clipTime, std::span<float> out) {
    for (std::size_t i = 0; i < bound.Channels.size(); ++i) {
        out[i] = bound.Channels[i].Default;
    }
    auto c = std::lower_bound(bound.Curves.begin(), bound.Curves.end(), state,
                              [](const StateCurve& curve, int s) { return curve.State < s; });
    for (; c != bound.Curves.end() && c->State == state; ++c) {
        out[static_cast<std::size_t>(c->Channel)] = c->Values->Evaluate(clipTime);
    }
}

// Needs a slot whose rotation group exists. Quaternion curves are evaluated per component, so the
// result need not have unit length and is normalized; near zero length there is no direction to
// keep, so identity is returned instead of dividing by almost nothing.
Quat RotationOf(const BoundSlot& slot, std::span<const float> v) {
    auto at = [&](std::size_t i) { return v[static_cast<std::size_t>(slot.Rotation[i])]; };
    if (!slot.RotationIsQuat) {
        return EulerToQuat(Vec3(at(0), at(1), at(2)));
    }
    const Quat q(at(3), at(0), at(1), at(2));
    const float len = glm::length(q);
    return len > 1e-6f ? q / len : Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace

// A binding whose target is not found is logged and dropped, and the clip's other curves still
// play. States sharing a clip each get their own curve entries but drive the same channels.
BoundLayer BindLayer(const AnimationController& controller, int layer, SceneObject& root,
                     const ComponentRegistry& registry, const std::string& owner) {
    Lists out;
    Binder binder(out, root, registry, owner);
    const AnimatorLayer& l = controller.Layers()[static_cast<std::size_t>(layer)];
    for (std::size_t s = 0; s < l.States.size(); ++s) {
        if (l.States[s].Clip < 0) {
            continue;
        }
        const AnimationClip& clip = *controller.Clips()[static_cast<std::size_t>(l.States[s].Clip)];
        for (const AnimationCurveBinding& b : clip.Curves()) {
            const int channel = binder.ChannelFor(b, clip.Name());
            if (channel >= 0) {
                out.Curves.push_back({static_cast<int>(s), channel, &b.Values});
            }
        }
    }
    return Pack(out);
}

// Both clip times are in seconds; next below 0 means no cross-fade, and weight is then unused.
// With resample false the samples kept in A and B are reused, so pass it only when states, times
// and weight equal the last call's.
void WriteLayerPose(BoundLayer& bound, int state, float clipTime, int next, float nextClipTime, float weight,
                    bool resample) {
    if (bound.Channels.empty()) {
        return;
    }
    const bool blend = next >= 0;
    // Sampled covers the first write after binding, when A and B still hold zeros.
    if (resample || !bound.Sampled) {
        bound.Sampled = true;
        Sample(bound, state, clipTime, bound.A);
        if (blend) {
            Sample(bound, next, nextClipTime, bound.B);
        }
    }
    const std::span<const float> a = bound.A;
    const std::span<const float> b = bound.B;
    // Linear blend by channel: 2 and 6 at weight 0.25 give 3.
    auto value = [&](int channel) {
        const auto i = static_cast<std::size_t>(channel);
        return blend ? a[i] + (b[i] - a[i]) * weight : a[i];
    };

    for (BoundSlot& slot : bound.Slots) {
        SceneObject* object = slot.Object.Get();
        if (object == nullptr) {
            continue;
        }
        Transform& t = object->GetTransform();
        // At rest, and nothing else moved the object since the last write: writing again would store
        // the very same bits, so a resting object costs a compare here instead of a pose.
        if (resample || slot.WrittenStamp != t.LocalChangeStamp()) {
            bool moved = false;
            // Starts from the transform's present values, so components that no curve drives keep
            // what was set elsewhere.
            Vec3 position = t.LocalPosition();
            Quat rotation = t.LocalRotation();
            Vec3 scale = t.LocalScale();
            for (int axis = 0; axis < 3; ++axis) {
                const auto i = static_cast<std::size_t>(axis);
                if (slot.Position[i] >= 0) {
                    position[axis] = value(slot.Position[i]);
                    moved = true;
                }
                if (slot.Scale[i] >= 0) {
                    scale[axis] = value(slot.Scale[i]);
                    moved = true;
                }
            }
            if (slot.Rotation[0] >= 0) {
                // Rotations blend as whole quaternions: from 350 to 10 degrees about one axis,
                // mixing the angles halfway would give 180, while slerp takes the short way
                // through 0.
                rotation = RotationOf(slot, a);
                if (blend) {
                    rotation = glm::slerp(rotation, RotationOf(slot, b), weight);
                }
                moved = true;
            }
            if (moved) {
                t.SetLocal(position, rotation, scale);
            }
        }
        // Read after SetLocal, so the write above does not count as an outside move next time.
        slot.WrittenStamp = t.LocalChangeStamp();
        if (slot.Active >= 0) {
            // A switch has no halfway: it flips at the middle of a cross-fade.
            const auto i = static_cast<std::size_t>(slot.Active);
            const float v = blend && weight >= 0.5f ? b[i] : a[i];
            // Reached at rest too, so a switch made elsewhere is put back.
            object->SetActive(v > 0.5f);
        }
    }
    // There is no change stamp to compare for these, so the floats are set on each call, from the
    // kept samples when at rest.
    for (const int c : bound.FloatChannels) {
        const BoundChannel& ch = bound.Channels[static_cast<std::size_t>(c)];
        if (Component* target = ch.Target.Get()) {
            ch.Float->Set(*target, value(c));
        }
    }
}

}  // namespace Engine::Internal
