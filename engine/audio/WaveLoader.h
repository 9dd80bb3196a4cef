#pragma once
// Reads "Wave" catalog entries (WAV files) for the asset system.

#include "engine/assets/IAssetLoader.h"

namespace Engine {

class WaveLoader final : public IAssetLoader {
public:
    LoadedAsset Load(IAssetLoadContext& context) override;
};

}  // namespace Engine
