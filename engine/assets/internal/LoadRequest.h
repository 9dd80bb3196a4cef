#pragma once
// What the asset system's worker is asked for and what it hands back to the main thread.

#include "engine/assets/IAssetLoader.h"

#include <string>
#include <vector>

namespace Engine::Internal {

enum class RequestKind { Address, Id, Label };

struct Outcome {
    std::vector<LoadedAsset> Assets;  // one for Address and Id, any number for Label
    std::string Cause;                // empty on success
};

}  // namespace Engine::Internal
