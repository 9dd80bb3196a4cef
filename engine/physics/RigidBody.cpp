/*
 * Holds a body's settings and motion and passes them to the physics scene in two ways. Settings
 * such as mass, drag or the kinematic switch mark the body for a rebuild through MarkChanged.
 * Velocities and forces are only stored, and Sync picks them up without a rebuild.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Fields.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/PhysicsScene.h"

#include <algorithm>

namespace Engine {

void RigidBody::MarkChanged() {
    if (_scene != nullptr) {
        _scene->BodyChanged(*this);
    }
}

void RigidBody::SetMass(float mass) {
    _mass = mass;
    MarkChanged();
}

void RigidBody::SetIsKinematic(bool isKinematic) {
    if (_isKinematic == isKinematic) {
        return;
    }
    _isKinematic = isKinematic;
    MarkChanged();
}

void RigidBody::SetUseGravity(bool useGravity) {
    if (_useGravity == useGravity) {
        return;
    }
    _useGravity = useGravity;
    MarkChanged();
}

void RigidBody::SetDrag(float drag) {
    _drag = drag;
    MarkChanged();
}

void RigidBody::SetAngularDrag(float drag) {
    _angularDrag = drag;
    MarkChanged();
}

void RigidBody::SetVelocity(Vec3 velocity) {
    _velocity = velocity;
    _velocityChanged = true;
}

void RigidBody::SetAngularVelocity(Vec3 velocity) {
    _angularVelocity = velocity;
    _velocityChanged = true;
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    if (_isKinematic) {
        return;
    }
    if (mode == ForceMode::Impulse) {
        // An impulse of 10 on a mass of 2 adds 5 to the velocity. The minimum keeps a zero or
        // negative mass out of the division.
        _velocity += force / std::max(_mass, MinimumMass);
        _velocityChanged = true;
    } else {
        // Forces given between steps add up here and reach Bullet as one sum.
        _pendingForce += force;
    }
}

void RigidBody::OnEnable() {
    PhysicsWorld::Of(GetWorld()).Scene().AddBody(*this);
}

void RigidBody::OnDisable() {
    if (_scene != nullptr) {
        _scene->RemoveBody(*this);
    }
}

void RigidBody::VisitFields(FieldVisitor& v) {
    v.Field("_mass", _mass);
    v.Field("_drag", _drag);
    v.Field("_angularDrag", _angularDrag);
    v.Field("_useGravity", _useGravity);
    v.Field("_isKinematic", _isKinematic);
}

}  // namespace Engine
