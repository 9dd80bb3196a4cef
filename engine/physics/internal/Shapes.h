#pragma once
// Bullet shapes from our collider geometry, with the object's scale applied.

#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <memory>

namespace Engine::Internal {

// The shape centred at its own origin (ColliderShape::Center is applied by the caller's transform).
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& shape, Vec3 lossyScale);

// World placement of a collider's shape: its centre point and its object's rotation.
btTransform ShapeWorldTransform(const Collider& collider);

// True when two scales differ enough to rebuild a shape.
bool ScaleChanged(Vec3 a, Vec3 b);

}  // namespace Engine::Internal
