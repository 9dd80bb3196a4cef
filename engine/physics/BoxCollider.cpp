/*
 * Keeps a box's size and supplies it as a ColliderShape, flagging the physics scene when SetSize
 * is called.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Fields.h"

namespace Engine {

void BoxCollider::SetSize(Vec3 size) {
    _size = glm::abs(size);
    MarkShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.Kind = ShapeKind::Box;
    s.Center = Center();
    // VisitFields reaches _size without SetSize, so signs are dropped here too.
    s.Size = glm::abs(_size);
    return s;
}

void BoxCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("_size", _size);
}

}  // namespace Engine
