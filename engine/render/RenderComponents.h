#pragma once
// Makes the rendering components known by name to content: "Camera", "MeshRenderer",
// "DirectionalLight". The app calls it once per world.

namespace Engine {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace Engine
