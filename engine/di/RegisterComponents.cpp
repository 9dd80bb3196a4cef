/*
 * Ties the context and installer component types to the names scenes author them under, so
 * changing a string here breaks scenes that use it.
 */
#include "engine/di/RegisterComponents.h"

#include "engine/di/MonoInstaller.h"
#include "engine/di/ProjectContext.h"
#include "engine/di/SceneContext.h"

#include "engine/core/ComponentRegistry.h"

namespace Engine::DI {

void RegisterComponents(ComponentRegistry& registry) {
    registry.Register<ProjectContext>("ProjectContext");
    registry.Register<SceneContext>("SceneContext");
    registry.Register<MonoInstaller>("MonoInstaller");
}

}  // namespace Engine::DI
