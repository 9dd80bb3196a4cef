/*
 * Finds the world's DesktopHaptics module and returns it as the interface.
 */
#include "engine/platform/IHaptics.h"

#include "engine/core/World.h"
#include "engine/platform/DesktopHaptics.h"

namespace Engine {

IHaptics* IHaptics::Of(World& world) {
    return world.FindModule<DesktopHaptics>();
}

}  // namespace Engine
