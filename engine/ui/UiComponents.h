#pragma once
// Registers the UI module's component types under their content names.

namespace Engine {

class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace Engine
