#pragma once
// SphereCollider: a sphere of Radius around Center. Under a non-uniform scale the largest scale
// axis sizes it.

#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    ColliderShape Shape() const override;
    void VisitFields(FieldVisitor& v) override;

private:
    float _radius = 0.5f;
};

}  // namespace Engine
