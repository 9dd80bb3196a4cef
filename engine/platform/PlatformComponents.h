#pragma once
// Registers the platform module's component types under their content names.

namespace Engine {

class ComponentRegistry;

void RegisterPlatformComponents(ComponentRegistry& registry);

}  // namespace Engine
