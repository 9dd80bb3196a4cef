#pragma once
// Registers the physics components under their class names ("RigidBody", "BoxCollider",
// "SphereCollider", "CapsuleCollider", "CylinderCollider"), so content can author them.

#include "engine/core/ComponentRegistry.h"

namespace Engine {

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace Engine
