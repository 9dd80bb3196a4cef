/*
 * Ties four effects and camera component types to the names content uses for them, so a changed
 * string here stops matching content written with the old one.
 */
#include "engine/fx/FxComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/fx/CameraFit.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/ViewportAnchor.h"
#include "engine/fx/VirtualCamera.h"

namespace Engine {

void RegisterFxComponents(ComponentRegistry& registry) {
    registry.Register<ParticleEffect>("ParticleEffect");
    registry.Register<VirtualCamera>("VirtualCamera");
    registry.Register<CameraFit>("CameraFit");
    registry.Register<ViewportAnchor>("ViewportAnchor");
}

}  // namespace Engine
