#pragma once
// Transform: position, rotation and scale of a SceneObject, local (relative to the parent) and
// world. Part of its object; reached with SceneObject::GetTransform(). Rotations are quaternions;
// the Euler accessors use the convention of Math.h (degrees, Z then X then Y, each in 0..360).

#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>

namespace Engine {

class SceneObject;

// Whether re-parenting keeps the world placement (the default) or the local one.
enum class KeepWorld { Yes, No };

class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& GetObject() const { return *_owner; }

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quat q);
    Vec3 LocalEulerAngles() const { return QuatToEuler(_localRotation); }
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(EulerToQuat(e)); }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s);
    // All three at once, marking the subtree dirty only once.
    void SetLocal(Vec3 position, Quat rotation, Vec3 scale);

    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    Vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetEulerAngles(Vec3 e) { SetRotation(EulerToQuat(e)); }
    // World scale, exact for hierarchies without skew.
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }

    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    Vec3 TransformPoint(Vec3 p) const { return Vec3(LocalToWorld() * Vec4(p, 1.0f)); }
    Vec3 InverseTransformPoint(Vec3 p) const { return Vec3(WorldToLocal() * Vec4(p, 1.0f)); }
    Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }

    // Turns the forward axis towards target, with worldUp as up.
    void LookAt(Vec3 target, Vec3 worldUp = Vec3(0, 1, 0));

    // Hierarchy. Children are kept in order; indices run from 0 to ChildCount() - 1.
    Transform* Parent() const;
    std::size_t ChildCount() const;
    Transform& GetChild(std::size_t index) const;
    // Moves this object under parent (nullptr: a root of its scene). Refuses (and logs) a cycle and
    // a move into or out of a tree that is being torn down. Called from a hook while the engine
    // walks a hierarchy (Awake, OnEnable, OnDisable, OnDestroy during an activation, deactivation
    // or teardown), the move is made when that walk is over, before the call that started the walk
    // (SetActive, Attach, Instantiate, the end of the frame) returns; until then Parent() is the
    // old parent.
    void SetParent(Transform* parent, KeepWorld keep = KeepWorld::Yes);
    bool IsChildOf(const Transform& ancestor) const;

    // Grows each time this transform's world placement may have changed (a write of the values it
    // already has is no change); physics uses it to push only moved bodies and to re-test only
    // trigger pairs that moved.
    std::uint64_t ChangeStamp() const;
    // Grows each time this transform's own local placement may have changed (its parents' changes
    // do not count): a writer that remembers it knows whether anything touched the values it wrote.
    std::uint64_t LocalChangeStamp() const { return _changeStamp; }

private:
    friend class SceneObject;
    friend class World;
    void MarkDirty();
    void ForceInvalidate();  // after a change of parent: cached world placements are all stale
    void Invalidate();

    SceneObject* _owner;
    Vec3 _localPosition{0.0f};
    Quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 _localScale{1.0f};
    mutable Mat4 _localToWorld{1.0f};
    mutable Quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool _dirty = true;
    std::uint64_t _changeStamp = 0;
};

}  // namespace Engine
