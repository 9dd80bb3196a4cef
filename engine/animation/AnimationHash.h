#pragma once
// The one hash of state and parameter names: 32-bit FNV-1a over the name's UTF-8 bytes, stored as
// a signed 32-bit integer because that is how game code keeps hashes in its fields. Stable across
// runs, machines and builds, so a hash may be written into content or a save file.

#include <cstdint>
#include <string_view>

namespace Engine {

constexpr std::int32_t AnimationHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (const char c : name) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<std::int32_t>(h);
}

}  // namespace Engine
