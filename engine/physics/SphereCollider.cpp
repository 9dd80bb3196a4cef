/*
 * Keeps a sphere's radius and supplies it as a ColliderShape, flagging the physics scene when
 * SetRadius is called.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Fields.h"

#include <cmath>

namespace Engine {

void SphereCollider::SetRadius(float radius) {
    _radius = std::fabs(radius);
    MarkShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.Kind = ShapeKind::Sphere;
    s.Center = Center();
    // The field can be negative if it was set through VisitFields.
    s.Radius = std::fabs(_radius);
    return s;
}

void SphereCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("_radius", _radius);
}

}  // namespace Engine
