/*
 * Ties the component type name "Animator" to the Animator class in the given registry.
 */
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/Animator.h"

namespace Engine {

void RegisterAnimationComponents(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator");
}

}  // namespace Engine
