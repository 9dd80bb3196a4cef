#include "Gameplay/BaseToiletRoll/ThrownRollWatch.h"

#include "Gameplay/BaseToiletRoll/ToiletRollBase.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

#include <vector>

namespace Gameplay::BaseToiletRoll {

namespace {

void CollectColliders(Engine::SceneObject& o, std::vector<Engine::Collider*>& out) {
    for (Engine::Collider* c : o.GetComponents<Engine::Collider>()) {
        out.push_back(c);
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        CollectColliders(o.ChildAt(i), out);
    }
}

}  // namespace

void ThrownRollWatch::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_lowestHeight", _lowestHeight);
    v.Field("_restSpeed", _restSpeed);
    v.Field("_restTime", _restTime);
    v.Field("_longestFlight", _longestFlight);
}

void ThrownRollWatch::Update() {
    if (_hasLeftPlay) {
        return;
    }
    // Looked up once and kept: every roll on the table asks this every frame.
    if (!_roll) {
        _roll = GetObject().GetComponent<ToiletRollBase>();
    }
    if (!_body) {
        _body = GetObject().GetComponent<Engine::RigidBody>();
    }
    const ToiletRollBase* roll = _roll.Get();
    Engine::RigidBody* body = _body.Get();
    // Thrown: finished and handed to physics. A roll a stick figure holds is kinematic, and moves
    // with the figure, not with physics.
    if (roll == nullptr || body == nullptr || !roll->IsFinish() || body->IsKinematic() ||
        !body->IsActiveAndEnabled()) {
        return;
    }
    const float dt = GetWorld().GetTime().DeltaTime();
    _flight += dt;
    if (GetTransform().Position().y < _lowestHeight) {
        LeavePlay(*body, true);
        return;
    }
    const bool still =
        glm::length(body->Velocity()) < _restSpeed && glm::length(body->AngularVelocity()) < _restSpeed;
    _still = still ? _still + dt : 0.0f;
    if (_still >= _restTime || _flight >= _longestFlight) {
        LeavePlay(*body, false);
    }
}

void ThrownRollWatch::LeavePlay(Engine::RigidBody& body, bool fellOff) {
    _hasLeftPlay = true;
    _fellOff = fellOff;
    body.SetVelocity(Engine::Vec3(0.0f));
    body.SetAngularVelocity(Engine::Vec3(0.0f));
    // Without its body the roll's volume is a fixed one where it lies.
    body.SetEnabled(false);
    if (!fellOff) {
        return;
    }
    std::vector<Engine::Collider*> colliders;
    CollectColliders(GetObject(), colliders);
    for (Engine::Collider* c : colliders) {
        c->SetEnabled(false);
    }
    // Out of sight below the floor anyway; hiding its children keeps it from being drawn.
    for (std::size_t i = 0; i < GetObject().ChildCount(); ++i) {
        GetObject().ChildAt(i).SetActive(false);
    }
}

}  // namespace Gameplay::BaseToiletRoll
