#pragma once

#include <cstdint>
#include <string>

namespace Services::AssetManagement {

// Where the level templates live: "Levels/Level 7.prefab" for level 7.
class AssetAddress {
public:
    static std::string GetLevelAssetAddress(std::int32_t level) {
        return "Levels/Level " + std::to_string(level) + ".prefab";
    }
};

}  // namespace Services::AssetManagement
