/*
 * Ties each rendering component type, RenderSettings included, to its name in the registry passed
 * in; nothing is kept here, so every registry needs its own call.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace Engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<DirectionalLight>("DirectionalLight");
    registry.Register<RenderSettings>("RenderSettings");
}

}  // namespace Engine
