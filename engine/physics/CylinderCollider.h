#pragma once
// CylinderCollider: a cylinder around Center along Direction (0 = X, 1 = Y, 2 = Z), Height long.
// A toilet roll lying on the table is a cylinder along X or Z.

#include "engine/physics/Collider.h"

namespace Engine {

class CylinderCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    int Direction() const { return _direction; }
    void SetDirection(int axis);  // 0, 1 or 2

    ColliderShape Shape() const override;
    void VisitFields(FieldVisitor& v) override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    std::int32_t _direction = 1;
};

}  // namespace Engine
