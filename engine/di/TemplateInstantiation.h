#pragma once
// Instantiating a loaded template through a container: the copy's components receive their
// injection methods' arguments from the container before any creation hook runs.

#include "engine/assets/Template.h"
#include "engine/di/Container.h"

namespace Engine::DI {

// Copies tpl (one root) and attaches it under parent (or as a root of the active scene) with
// injection before Awake/OnEnable. On a ResolveError nothing is attached. Returns the root.
SceneObject& Instantiate(Container& container, const Template& tpl, Transform* parent = nullptr);

}  // namespace Engine::DI
