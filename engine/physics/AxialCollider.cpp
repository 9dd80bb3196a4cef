/*
 * Stores the radius, length and axis of an elongated collider and hands them out as a
 * ColliderShape; each setter ends in MarkShapeChanged, so a registered volume is rebuilt.
 */
#include "engine/physics/AxialCollider.h"

#include "engine/core/Fields.h"

#include <cassert>
#include <cmath>

namespace Engine {

void AxialCollider::SetRadius(float radius) {
    _radius = std::fabs(radius);
    MarkShapeChanged();
}

void AxialCollider::SetHeight(float height) {
    _height = std::fabs(height);
    MarkShapeChanged();
}

void AxialCollider::SetDirection(int axis) {
    assert(axis >= 0 && axis <= 2 && "a collider's direction is an axis: 0 = X, 1 = Y, 2 = Z");
    _direction = axis;
    MarkShapeChanged();
}

ColliderShape AxialCollider::Shape() const {
    ColliderShape s;
    s.Kind = _kind;
    s.Center = Center();
    // The magnitude is taken again because VisitFields exposes the raw fields, which may hold a
    // value the setters never saw: -0.5 counts as 0.5.
    s.Radius = std::fabs(_radius);
    s.Height = std::fabs(_height);
    // Content with another value gets the Y axis (the shape builder falls back to it).
    s.Axis = _direction;
    return s;
}

void AxialCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("_radius", _radius);
    v.Field("_height", _height);
    v.Field("_direction", _direction);
}

}  // namespace Engine
