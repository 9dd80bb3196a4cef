#pragma once
// SceneInstance: a scene opened by AssetSystem::LoadScene, with the load that holds its asset.
// Pass it to AssetSystem::UnloadScene to close the scene and release the load.

#include "engine/assets/AssetHandle.h"
#include "engine/assets/SceneAsset.h"

#include <string>

namespace Engine {

class Scene;

struct SceneInstance {
    Scene* OpenedScene = nullptr;  // valid while the scene is open; check with AssetSystem::IsOpen
    std::string Name;
    AssetHandle<SceneAsset> Asset;

    explicit operator bool() const { return OpenedScene != nullptr; }
};

using SceneHandle = LoadHandle<SceneInstance>;

}  // namespace Engine
