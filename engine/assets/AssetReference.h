#pragma once
// AssetReference: names an asset by its stable catalog id rather than by address, so that
// renaming an address does not break it. Two references to one asset compare equal.

#include <string>

namespace Engine {

struct AssetReference {
    std::string AssetId;

    bool operator==(const AssetReference&) const = default;
    bool IsSet() const { return !AssetId.empty(); }
};

}  // namespace Engine
