#include "engine/core/Transform.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <cassert>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {

// Bit for bit, so that -0 and NaN count as what they are: a skipped write must leave exactly the
// values the write would have stored.
template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void Transform::MarkDirty() {
    ++_changeStamp;
    Invalidate();
}

void Transform::ForceInvalidate() {
    ++_changeStamp;
    // Invalidate returns early on a dirty transform; clearing the flag first makes it mark this
    // node and go on to the children in either case.
    _dirty = false;
    Invalidate();
}

void Transform::Invalidate() {
    // A clean transform never has a dirty parent, so a dirty one has a dirty subtree already.
    if (_dirty) {
        return;
    }
    _dirty = true;
    for (auto& child : _owner->_children) {
        child->_transform.Invalidate();
    }
}

// Summing the stamps up to the root lets a moved ancestor show without touching its descendants:
// with 3 here, 5 on the parent and 2 on the root the result is 10, and moving the parent makes it
// 11.
std::uint64_t Transform::ChangeStamp() const {
    std::uint64_t stamp = _changeStamp;
    for (const SceneObject* p = _owner->_parent; p != nullptr; p = p->_parent) {
        stamp += p->_transform._changeStamp;
    }
    return stamp;
}

// A write that leaves the placement as it was is no change: the stamp stays, so physics does not
// push (and re-test) a body that an animator or a tween at rest keeps writing.
void Transform::SetLocalPosition(Vec3 p) {
    if (Same(p, _localPosition)) {
        return;
    }
    _localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
    const Quat normalized = glm::normalize(q);
    if (Same(normalized, _localRotation)) {
        return;
    }
    _localRotation = normalized;
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    if (Same(s, _localScale)) {
        return;
    }
    _localScale = s;
    MarkDirty();
}

void Transform::SetLocal(Vec3 position, Quat rotation, Vec3 scale) {
    const Quat normalized = glm::normalize(rotation);
    if (Same(position, _localPosition) && Same(normalized, _localRotation) && Same(scale, _localScale)) {
        return;
    }
    _localPosition = position;
    _localRotation = normalized;
    _localScale = scale;
    MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
    if (_dirty) {
        // Scale applies first, then rotation, then translation: with scale 2, no rotation and
        // position (5, 0, 0), the local point (1, 0, 0) lands on (7, 0, 0).
        Mat4 local = glm::translate(Mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                     glm::scale(Mat4(1.0f), _localScale);
        if (const SceneObject* parent = _owner->_parent) {
            // The recursion cleans dirty ancestors before this node is marked clean, which keeps
            // the rule that Invalidate relies on.
            _localToWorld = parent->_transform.LocalToWorld() * local;
            // Composed from quaternions because the matrix also holds scale, which would distort a
            // rotation read back from it.
            _worldRotation = glm::normalize(parent->_transform.Rotation() * _localRotation);
        } else {
            _localToWorld = local;
            _worldRotation = _localRotation;
        }
        _dirty = false;
    }
    return _localToWorld;
}

Vec3 Transform::Position() const {
    return Vec3(LocalToWorld()[3]);
}

Quat Transform::Rotation() const {
    // Called for its side effect: it refreshes _worldRotation if the transform is dirty.
    LocalToWorld();
    return _worldRotation;
}

// Multiplies per axis and ignores rotations, so it is only approximate when a rotated object sits
// under a non-uniform scale. A local (1, 2, 1) under a parent of (2, 3, 2) gives (2, 6, 2).
Vec3 Transform::LossyScale() const {
    Vec3 s = _localScale;
    for (const SceneObject* p = _owner->_parent; p != nullptr; p = p->_parent) {
        s *= p->_transform._localScale;
    }
    return s;
}

void Transform::SetPosition(Vec3 p) {
    if (const SceneObject* parent = _owner->_parent) {
        SetLocalPosition(parent->_transform.InverseTransformPoint(p));
    } else {
        SetLocalPosition(p);
    }
}

void Transform::SetRotation(Quat q) {
    if (const SceneObject* parent = _owner->_parent) {
        // World rotation is parent * local, so the local one is inverse(parent) * world, in that
        // order.
        SetLocalRotation(glm::inverse(parent->_transform.Rotation()) * q);
    } else {
        SetLocalRotation(q);
    }
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    const Vec3 dir = target - Position();
    // Compares the squared length, so targets closer than 1e-6 units leave the rotation alone;
    // normalizing a zero vector would give NaN.
    if (glm::dot(dir, dir) < 1e-12f) {
        return;
    }
    // glm::quatLookAtLH looks down +Z, our forward.
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

Transform* Transform::Parent() const {
    return _owner->_parent != nullptr ? &_owner->_parent->_transform : nullptr;
}

std::size_t Transform::ChildCount() const {
    return _owner->_children.size();
}

Transform& Transform::GetChild(std::size_t index) const {
    assert(index < _owner->_children.size() && "child index out of range");
    // The assert disappears in builds with NDEBUG; this check still stops a bad index there.
    if (index >= _owner->_children.size()) {
        throw std::out_of_range("child index " + std::to_string(index) + " out of range");
    }
    return _owner->_children[index]->_transform;
}

// A transform counts as a child of itself, which also lets SetParent refuse to put an object under
// itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const SceneObject* o = _owner; o != nullptr; o = o->_parent) {
        if (&o->_transform == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::SetParent(Transform* parent, KeepWorld keep) {
    SceneObject& self = *_owner;
    SceneObject* newParent = parent != nullptr ? parent->_owner : nullptr;
    if (newParent == self._parent) {
        return;
    }
    if (parent != nullptr && parent->IsChildOf(*this)) {
        Log::Error("SetParent: '{}' cannot become a child of its own descendant '{}'", self.Name(),
                   newParent->Name());
        return;
    }
    // An object whose teardown has begun has run its last hooks; moving it out would keep a dead
    // object in the world, moving one in would free a live one without its hooks.
    if (self.IsBeingTornDown()) {
        Log::Error(
            "SetParent: '{}' is being destroyed and stays where it is; move it before it (or its "
            "parent) is destroyed",
            self.Name());
        return;
    }
    if (newParent != nullptr && newParent->IsBeingTornDown()) {
        Log::Error("SetParent: '{}' cannot go under '{}', which is being destroyed", self.Name(),
                   newParent->Name());
        return;
    }
    // The engine is walking a hierarchy to run its hooks, reading its lists of children by index:
    // the move waits until that walk is over, so that no object of it is skipped.
    if (self._world != nullptr && self._world->IsWalkingHierarchy()) {
        self._world->DeferMove(self, newParent, keep);
        return;
    }
    // The world pose and active state must be read before the object leaves its old parent, since
    // both depend on the chain of ancestors.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    const bool wasActive = self.ActiveInHierarchy();

    std::unique_ptr<SceneObject> owned;
    if (self._parent != nullptr) {
        owned = self._parent->ReleaseChild(self);
    } else if (self._scene != nullptr) {
        owned = self._scene->ReleaseRoot(self);
    }
    assert(owned && "a detached root cannot be re-parented; attach it with World::Attach");
    if (!owned) {
        return;
    }
    if (newParent != nullptr) {
        newParent->AdoptChild(std::move(owned));
    } else {
        // ReleaseChild leaves the scene pointer in place, so the object becomes the last root of
        // the scene it was already in.
        Scene* scene = self._scene;
        self._parent = nullptr;
        scene->AddRoot(std::move(owned));
    }

    if (keep == KeepWorld::Yes) {
        if (newParent != nullptr) {
            const Transform& pt = newParent->_transform;
            const Vec3 ps = pt.LossyScale();
            _localPosition = pt.InverseTransformPoint(worldPos);
            _localRotation = glm::normalize(glm::inverse(pt.Rotation()) * worldRot);
            // Dividing undoes the parent's scale: a world scale of 6 under a parent scale of 2
            // becomes a local 3. An axis the parent flattens to 0 gets 0 instead of a division by
            // zero.
            _localScale = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0.0f, ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                               ps.z != 0 ? worldScale.z / ps.z : 0.0f);
        } else {
            _localPosition = worldPos;
            _localRotation = worldRot;
            _localScale = worldScale;
        }
    }
    // Needed even after AdoptChild, because the local values may have been written since, and a
    // move to the scene root has not invalidated anything yet.
    ForceInvalidate();

    // Hooks come last, when ownership and pose are settled, so they see the object in its new
    // place.
    const bool isActive = self.ActiveInHierarchy();
    if (self._world != nullptr && wasActive != isActive) {
        if (isActive) {
            self._world->ActivateTree(self);
        } else {
            self._world->DeactivateTree(self);
        }
    }
}

}  // namespace Engine
