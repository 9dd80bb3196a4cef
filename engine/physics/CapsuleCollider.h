#pragma once
// CapsuleCollider: a capsule around Center along Direction (0 = X, 1 = Y, 2 = Z); Height is the
// whole length, caps included (never less than two radii).

#include "engine/physics/AxialCollider.h"

namespace Engine {

class CapsuleCollider final : public AxialCollider {
public:
    CapsuleCollider() : AxialCollider(ShapeKind::Capsule, 2.0f) {}
};

}  // namespace Engine
