/*
 * Makes NavigationAgent known to the component registry under the name that content uses for it.
 */
#include "engine/platform/PlatformComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/NavigationAgent.h"

namespace Engine {

void RegisterPlatformComponents(ComponentRegistry& registry) {
    registry.Register<NavigationAgent>("NavigationAgent");
}

}  // namespace Engine
