#pragma once

#include "engine/core/Fields.h"

#include <array>
#include <cstdint>
#include <span>

namespace UI::Windows {

enum class WindowType : std::int32_t {
    Win = 0,       // after a level is won
    Lose = 1,      // the lose window (no code path opens it)
    Gameplay = 2,  // in the level: the level label and the reload button
};

inline constexpr std::array<Engine::EnumName, 3> WindowTypeNames{{{"Win", 0}, {"Lose", 1}, {"Gameplay", 2}}};
inline std::span<const Engine::EnumName> EnumNamesOf(WindowType) {
    return WindowTypeNames;
}

}  // namespace UI::Windows
