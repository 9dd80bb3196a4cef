#pragma once
// BoxCollider: a box of Size (full lengths along the object's axes) around Center.

#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider final : public Collider {
public:
    Vec3 Size() const { return _size; }
    // Negative lengths are taken as their magnitude.
    void SetSize(Vec3 size);

    ColliderShape Shape() const override;
    void VisitFields(FieldVisitor& v) override;

private:
    Vec3 _size{1.0f};
};

}  // namespace Engine
