#pragma once
// AxialCollider: what capsules and cylinders share: a radius, a length (Height) and the axis they
// lie along (Direction: 0 = X, 1 = Y, 2 = Z), around Center. Not a content type by itself.

#include "engine/physics/Collider.h"

#include <cstdint>

namespace Engine {

class AxialCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    int Direction() const { return _direction; }
    void SetDirection(int axis);  // 0, 1 or 2

    ColliderShape Shape() const override;
    void VisitFields(FieldVisitor& v) override;

protected:
    AxialCollider(ShapeKind kind, float height) : _kind(kind), _height(height) {}

private:
    ShapeKind _kind;
    float _radius = 0.5f;
    float _height;
    std::int32_t _direction = 1;
};

}  // namespace Engine
