#pragma once
// Registers the effects module's component types under their content names.

namespace Engine {

class ComponentRegistry;

void RegisterFxComponents(ComponentRegistry& registry);

}  // namespace Engine
