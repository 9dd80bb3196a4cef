#pragma once
// TweenSystem: the world's tweens. A world module that advances every running tween once per
// frame in FramePhase::Tweens. Components reach it with TweenSystem::Of(GetWorld()).
//
// Life of a tween:
// - It plays as soon as it is made; there is no Play. It is removed when it completes.
// - Its start value is read when it actually starts: after its delay, or when its sequence
//   reaches it; never when it is made.
// - Timing: a tween made before the tween phase of a frame (in Start, Update, a routine, ...)
//   first advances in that same phase by that frame's DeltaTime; one made during the tween phase
//   (in a completion callback) or later in the frame first advances in the next frame. So a 1 s
//   interval made in Update completes in the tween phase of the frame in which the DeltaTimes
//   summed since (the making frame's included) reach 1 s.
// - Scaled time unless SetUpdateTime(UpdateTime::Unscaled).
// - Kill (one) and KillAll stop tweens where they are, without completion callbacks.
// - A tween whose target object, or linked object (LinkTo), has been destroyed dies silently.
// - Callbacks may make, kill or kill all tweens, the running one included: a tween killed in the
//   pass is skipped from then on, a tween made in the pass starts next frame.
// - When a sequence and its last tween end in the same frame, the tween's callback runs first.
//
// Every duration is in seconds; a duration of 0 or less completes at the first advance.

#include "engine/core/Math.h"
#include "engine/core/Trackable.h"
#include "engine/core/World.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenOptions.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

namespace Engine {
class Transform;
}

namespace Engine::Tween {

namespace Internal {
class Store;
struct Node;
enum class Kind : std::uint8_t;

inline Vec4 Pack(float v) {
    return {v, 0.0f, 0.0f, 0.0f};
}
inline Vec4 Pack(Vec2 v) {
    return {v, 0.0f, 0.0f};
}
inline Vec4 Pack(Vec3 v) {
    return {v, 0.0f};
}
inline Vec4 Pack(Vec4 v) {
    return v;
}
inline Vec4 Pack(Color c) {
    return c.ToVec4();
}
template <class T>
T Unpack(const Vec4& v) {
    if constexpr (std::is_same_v<T, float>) {
        return v.x;
    } else if constexpr (std::is_same_v<T, Vec2>) {
        return {v.x, v.y};
    } else if constexpr (std::is_same_v<T, Vec3>) {
        return {v.x, v.y, v.z};
    } else if constexpr (std::is_same_v<T, Vec4>) {
        return v;
    } else {
        return Color{v.x, v.y, v.z, v.w};
    }
}
}  // namespace Internal

// The value types a generic tween can carry.
template <class T>
concept Tweenable = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
    std::same_as<T, Vec4> || std::same_as<T, Color>;

// Anything with an opacity, such as a canvas group.
template <class T>
concept HasAlpha = requires(T& t, const T& c, float a) {
    { c.Alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};

// Anything with a texture offset, such as a material.
template <class T>
concept HasTextureOffset = requires(T& t, const T& c, Vec2 o) {
    { c.TextureOffset() } -> std::convertible_to<Vec2>;
    t.SetTextureOffset(o);
};

class TweenSystem {
public:
    // Registers the per-frame advance with the world. Prefer Of(world).
    explicit TweenSystem(World& world);
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The world's tween system, added to the world on first use.
    static TweenSystem& Of(World& world);

    // --- Transform tweens: the target object's transform; the tween dies with that object ---
    // World position.
    TweenHandle Move(Transform& target, Vec3 to, float duration);
    TweenHandle LocalMove(Transform& target, Vec3 to, float duration);
    // World rotation to Euler angles (degrees, the convention of Math.h) or to a quaternion.
    TweenHandle Rotate(Transform& target, Vec3 eulerTo, float duration,
                       RotateMode mode = RotateMode::Shortest);
    TweenHandle Rotate(Transform& target, Quat to, float duration, RotateMode mode = RotateMode::Shortest);
    TweenHandle LocalRotate(Transform& target, Vec3 eulerTo, float duration,
                            RotateMode mode = RotateMode::Shortest);
    TweenHandle LocalRotate(Transform& target, Quat to, float duration,
                            RotateMode mode = RotateMode::Shortest);
    TweenHandle Scale(Transform& target, Vec3 to, float duration);
    // One hop in world space to `to`, peaking `height` above the straight line halfway; the ground
    // motion follows the ease, the hop is a parabola in plain time; it lands exactly on `to`.
    TweenHandle Jump(Transform& target, Vec3 to, float height, float duration,
                     Snapping snapping = Snapping::Off);

    // --- Generic: any value through a getter and a setter ---
    // getter() -> T is called once, when the tween starts; setter(T) every frame it plays. Any
    // callables: they are kept as they are, so a setter costs one indirect call per frame.
    template <Tweenable T, class Getter, class Setter>
    requires std::convertible_to<std::invoke_result_t<Getter&>, T> && std::invocable<Setter&, T> TweenHandle
    To(Getter getter, Setter setter, std::type_identity_t<T> to, float duration) {
        return MakeGeneric([g = std::move(getter)]() mutable { return Internal::Pack(static_cast<T>(g())); },
                           [s = std::move(setter)](const Vec4& v) mutable { s(Internal::Unpack<T>(v)); },
                           Internal::Pack(to), duration, nullptr);
    }

    // Opacity of anything with Alpha() / SetAlpha() (a canvas group). If the target is a
    // trackable (a component, or an interface a component implements), the tween dies silently
    // with it.
    template <HasAlpha T>
    TweenHandle Fade(T& target, float to, float duration) {
        T* t = &target;
        return MakeGeneric([t] { return Internal::Pack(static_cast<float>(t->Alpha())); },
                           [t](const Vec4& v) { t->SetAlpha(v.x); }, Internal::Pack(to), duration,
                           TrackableOf(target));
    }

    // Texture offset of anything with TextureOffset() / SetTextureOffset() (a material).
    template <HasTextureOffset T>
    TweenHandle TextureOffset(T& target, Vec2 to, float duration) {
        T* t = &target;
        return MakeGeneric([t] { return Internal::Pack(static_cast<Vec2>(t->TextureOffset())); },
                           [t](const Vec4& v) { t->SetTextureOffset(Vec2(v.x, v.y)); }, Internal::Pack(to),
                           duration, TrackableOf(target));
    }

    // --- Sequences and control ---
    // An empty sequence; with nothing added it completes at its first advance.
    SequenceHandle Sequence();
    // Kills every tween and sequence without completing any.
    void KillAll();
    // Tweens and sequences that run by themselves (not those inside a sequence).
    std::size_t RunningCount() const;

    // One pass over every running tween. The frame calls it in FramePhase::Tweens with the frame's
    // delta times; call it directly only for a system you drive yourself.
    void Advance(float scaledDelta, float unscaledDelta);

private:
    template <class T>
    static const Trackable* TrackableOf(const T& target) {
        if constexpr (std::is_base_of_v<Trackable, T>) {
            return &target;
        } else if constexpr (std::is_polymorphic_v<T>) {
            // An interface that a component implements: the tween still dies with the component.
            return dynamic_cast<const Trackable*>(&target);
        } else {
            return nullptr;
        }
    }

    TweenHandle MakeGeneric(std::function<Vec4()> getter, std::function<void(const Vec4&)> setter, Vec4 to,
                            float duration, const Trackable* target);
    Internal::Node& MakeTransformTween(Internal::Kind kind, Transform& target, Vec4 to, float duration);
    TweenHandle HandleOf(const Internal::Node& node) const;

    World* _world = nullptr;
    CallbackId _callback = 0;
    std::shared_ptr<Internal::Store> _store;
};

}  // namespace Engine::Tween
