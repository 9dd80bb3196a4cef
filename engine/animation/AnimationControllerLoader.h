#pragma once
// Reads "AnimationController" catalog entries for the asset system.

#include "engine/assets/IAssetLoader.h"

namespace Engine {

class AssetSystem;

class AnimationControllerLoader final : public IAssetLoader {
public:
    LoadedAsset Load(IAssetLoadContext& context) override;
    // Registers this loader under the catalog type "AnimationController".
    static void RegisterWith(AssetSystem& assets);
};

}  // namespace Engine
