#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace Services::AssetManagement {

// Where the level templates live: "Levels/Level 7.prefab" for level 7.
class AssetAddress {
public:
    static std::string GetLevelAssetAddress(std::int32_t level) {
        return "Levels/Level " + std::to_string(level) + ".prefab";
    }
    // The level whose template has this address; nothing for any other address.
    static std::optional<std::int32_t> LevelOfAddress(const std::string& address) {
        int level = 0;
        if (std::sscanf(address.c_str(), "Levels/Level %d.prefab", &level) != 1 ||
            address != GetLevelAssetAddress(level)) {
            return std::nullopt;
        }
        return level;
    }
};

}  // namespace Services::AssetManagement
