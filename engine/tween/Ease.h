#pragma once
// Eases: how a tween's progress (0..1 of its time) maps to how far its value has gone (0 at the
// start, 1 at the end; back and elastic overshoot on the way). The standard set, each in three
// flavours: In starts slow, Out ends slow, InOut does both.
//
// A tween with no ease set runs OutQuad (DefaultEase): it starts fast and settles gently, which is
// what most moves, pop-ups and hops look right with.

#include "engine/core/Fields.h"

#include <cstdint>
#include <span>

namespace Engine::Tween {

enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease DefaultEase = Ease::OutQuad;

// The eased progress at time t (0..1, clamped). Exactly 0 at t = 0 and exactly 1 at t = 1 for
// every ease, so a tween always lands on its end value.
float EaseValue(Ease ease, float t);

// Content names an ease by its enumerator's name ("InBack", "OutQuad").
std::span<const EnumName> EnumNamesOf(Ease);

}  // namespace Engine::Tween
