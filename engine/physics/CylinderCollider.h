#pragma once
// CylinderCollider: a cylinder around Center along Direction (0 = X, 1 = Y, 2 = Z), Height long.
// Something round lying on a table (a log, a can on its side) is a cylinder along X or Z.

#include "engine/physics/AxialCollider.h"

namespace Engine {

class CylinderCollider final : public AxialCollider {
public:
    CylinderCollider() : AxialCollider(ShapeKind::Cylinder, 2.0f) {}
};

}  // namespace Engine
