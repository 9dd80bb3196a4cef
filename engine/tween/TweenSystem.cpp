/*
 * Creates tween nodes in a shared store and hands out weak handles to them, while a phase callback
 * advances that store once per frame. The factories differ only in the node kind and in how the
 * end value is packed into a Vec4; start values are left for the store to read later. The store is
 * held by a shared_ptr and handles refer to it weakly, so a handle that outlives the system finds
 * nothing.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/internal/Store.h"

namespace Engine::Tween {

using Internal::Kind;

namespace {
// Packs as x, y, z, w; AsQuat in the store undoes this order, so the two must change together.
Vec4 QuatVec(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
}  // namespace

TweenSystem::TweenSystem(World& world) : _world(&world), _store(std::make_shared<Internal::Store>()) {
    _callback = world.AddPhaseCallback(FramePhase::Tweens, [this] {
        // Both deltas are passed on, because the store picks one per root from its Clock.
        const Time& time = _world->GetTime();
        Advance(time.DeltaTime(), time.UnscaledDeltaTime());
    });
}

TweenSystem::~TweenSystem() {
    // The callback captures this, so it must not outlast the system.
    _world->RemoveCallback(_callback);
}

TweenSystem& TweenSystem::Of(World& world) {
    if (TweenSystem* existing = world.FindModule<TweenSystem>()) {
        return *existing;
    }
    return world.AddModule(std::make_unique<TweenSystem>(world));
}

TweenHandle TweenSystem::HandleOf(const Internal::Node& node) const {
    return {_store, node.Index, node.Generation};
}

Internal::Node& TweenSystem::MakeTransformTween(Kind kind, Transform& target, Vec4 to, float duration) {
    Internal::Node& n = _store->Create(kind, duration);
    n.To = to;
    n.HasTarget = true;
    // The handle is what the store checks before each use of the raw transform pointer set below.
    n.Target = target.GetObject().GetHandle();
    n.TargetTransform = &target;
    return n;
}

TweenHandle TweenSystem::Move(Transform& target, Vec3 to, float duration) {
    return HandleOf(MakeTransformTween(Kind::Position, target, Vec4(to, 0.0f), duration));
}

TweenHandle TweenSystem::LocalMove(Transform& target, Vec3 to, float duration) {
    return HandleOf(MakeTransformTween(Kind::LocalPosition, target, Vec4(to, 0.0f), duration));
}

TweenHandle TweenSystem::Rotate(Transform& target, Vec3 eulerTo, float duration, RotateMode mode) {
    // Euler angles stay unconverted here: as a quaternion, 1080 degrees about z would be the same
    // as no turn at all.
    if (mode == RotateMode::FullTurns) {
        return HandleOf(MakeTransformTween(Kind::RotationEuler, target, Vec4(eulerTo, 0.0f), duration));
    }
    return HandleOf(MakeTransformTween(Kind::Rotation, target, QuatVec(EulerToQuat(eulerTo)), duration));
}

TweenHandle TweenSystem::Rotate(Transform& target, Quat to, float duration, RotateMode mode) {
    if (mode == RotateMode::FullTurns) {
        return Rotate(target, QuatToEuler(to), duration, mode);
    }
    // Normalised up front because the store slerps towards this value and finally sets it as it
    // stands.
    return HandleOf(MakeTransformTween(Kind::Rotation, target, QuatVec(glm::normalize(to)), duration));
}

TweenHandle TweenSystem::LocalRotate(Transform& target, Vec3 eulerTo, float duration, RotateMode mode) {
    if (mode == RotateMode::FullTurns) {
        return HandleOf(MakeTransformTween(Kind::LocalRotationEuler, target, Vec4(eulerTo, 0.0f), duration));
    }
    return HandleOf(MakeTransformTween(Kind::LocalRotation, target, QuatVec(EulerToQuat(eulerTo)), duration));
}

TweenHandle TweenSystem::LocalRotate(Transform& target, Quat to, float duration, RotateMode mode) {
    if (mode == RotateMode::FullTurns) {
        return LocalRotate(target, QuatToEuler(to), duration, mode);
    }
    return HandleOf(MakeTransformTween(Kind::LocalRotation, target, QuatVec(glm::normalize(to)), duration));
}

TweenHandle TweenSystem::Scale(Transform& target, Vec3 to, float duration) {
    return HandleOf(MakeTransformTween(Kind::LocalScale, target, Vec4(to, 0.0f), duration));
}

TweenHandle TweenSystem::Jump(Transform& target, Vec3 to, float height, float duration, Snapping snapping) {
    Internal::Node& n = MakeTransformTween(Kind::Jump, target, Vec4(to, 0.0f), duration);
    n.JumpHeight = height;
    n.Snap = snapping == Snapping::WholeUnits;
    return HandleOf(n);
}

TweenHandle TweenSystem::MakeGeneric(std::function<Vec4()> getter, std::function<void(const Vec4&)> setter,
                                     Vec4 to, float duration, const Trackable* target) {
    Internal::Node& n = _store->Create(Kind::Generic, duration);
    n.To = to;
    auto& cold = n.GetCold();
    cold.Get = std::move(getter);
    cold.Set = std::move(setter);
    // With a target given, the store kills the tween before calling the getter or setter once that
    // target is gone.
    if (target != nullptr) {
        n.HasTarget = true;
        n.Target = target->GetHandle();
    }
    return HandleOf(n);
}

SequenceHandle TweenSystem::Sequence() {
    // The length starts at 0 and grows through Respan as tweens and intervals are added.
    const Internal::Node& n = _store->Create(Kind::Sequence, 0.0f);
    return SequenceHandle(_store, n.Index, n.Generation);
}

void TweenSystem::KillAll() {
    _store->KillAll();
}

std::size_t TweenSystem::RunningCount() const {
    return _store->RunningCount();
}

void TweenSystem::Advance(float scaledDelta, float unscaledDelta) {
    _store->Advance(scaledDelta, unscaledDelta);
}

}  // namespace Engine::Tween
