/*
 * Keeps a collider's settings and passes changes on to the physics scene it is registered with.
 * Enabling registers it and disabling removes it; in between _scene is set, and setters notify
 * through it. With _scene null they only store the value.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsScene.h"
#include "engine/physics/internal/Shapes.h"

namespace Engine {

// The derived part is already destroyed here, so RemoveCollider must not call the pure virtual
// Shape().
Collider::~Collider() {
    // Disabling always comes before destruction; this only catches a collider freed by hand.
    if (_scene != nullptr) {
        _scene->RemoveCollider(*this);
    }
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) {
        return;
    }
    _isTrigger = isTrigger;
    if (_scene != nullptr) {
        _scene->TriggerSwitched(*this);
    }
}

void Collider::SetCenter(Vec3 center) {
    _center = center;
    MarkShapeChanged();
}

void Collider::MarkShapeChanged() {
    if (_scene != nullptr) {
        _scene->ColliderChanged(*this);
    }
}

// Builds a temporary shape from the current scale on each call, so it needs no registration.
// Corners (1,0,0) and (3,2,2) give centre (2,1,1) and size (2,2,2).
Bounds Collider::Bounds() const {
    const auto shape = Internal::MakeShape(Shape(), GetTransform().LossyScale());
    btVector3 min;
    btVector3 max;
    shape->getAabb(Internal::ShapeWorldTransform(*this), min, max);
    return {Internal::ToVec3((min + max) * 0.5f), Internal::ToVec3(max - min)};
}

// A disabled body doesn't end the search: the walk goes on to later components, then to the
// parent.
RigidBody* Collider::AttachedRigidBody() const {
    for (const SceneObject* o = &GetObject(); o != nullptr; o = o->ParentObject()) {
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            auto* body = dynamic_cast<RigidBody*>(&o->ComponentAt(i));
            if (body != nullptr && body->IsActiveAndEnabled()) {
                return body;
            }
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::Of(GetWorld()).Scene().AddCollider(*this);
}

void Collider::OnDisable() {
    if (_scene != nullptr) {
        _scene->RemoveCollider(*this);
    }
}

void Collider::VisitFields(FieldVisitor& v) {
    v.Field("_center", _center);
    v.Field("_isTrigger", _isTrigger);
}

}  // namespace Engine
