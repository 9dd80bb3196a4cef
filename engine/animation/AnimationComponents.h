#pragma once
// Registers the animation module's component types ("Animator") with a world's registry.

#include "engine/core/ComponentRegistry.h"

namespace Engine {

void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace Engine
