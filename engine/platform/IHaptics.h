#pragma once
// Haptics: short vibration patterns the game plays on a hit. A phone plays them on its motor; the
// desktop build records them and shakes the view a little so a developer still feels the hit.

#include <cstdint>
#include <span>

#include "engine/core/Fields.h"

namespace Engine {

enum class HapticPreset : std::int32_t {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,  // a firm knock: something bumping into something
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

std::span<const EnumName> EnumNamesOf(HapticPreset);

class World;

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void PlayPreset(HapticPreset preset) = 0;

    // The world's haptics (on desktop the DesktopHaptics module), or nullptr when it has none, as
    // in a headless test world.
    static IHaptics* Of(World& world);
};

}  // namespace Engine
