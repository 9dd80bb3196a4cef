#pragma once
// Registers the container's components so that scenes can author them: "ProjectContext",
// "SceneContext" and the abstract "MonoInstaller" (installers themselves are the game's types).

namespace Engine {
class ComponentRegistry;
}

namespace Engine::DI {

void RegisterComponents(ComponentRegistry& registry);

}  // namespace Engine::DI
