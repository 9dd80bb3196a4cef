#pragma once
// Reads "Sound" catalog entries (JSON: the wave and how it plays) for the asset system.

#include "engine/assets/IAssetLoader.h"

namespace Engine {

class AssetSystem;

class SoundLoader final : public IAssetLoader {
public:
    LoadedAsset Load(IAssetLoadContext& context) override;
    // Registers this loader as "Sound" and the WAV reader as "Wave".
    static void RegisterWith(AssetSystem& assets);
};

}  // namespace Engine
