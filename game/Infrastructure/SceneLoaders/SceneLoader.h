#pragma once
// Loads scenes by name through the asset system, in place of the scene that is open, and calls
// back once the new scene is in. A scene that is already the current one is not loaded again.

#include "Infrastructure/SceneLoaders/ISceneLoader.h"
#include "Services/StaticData/IStaticDataService.h"
#include "engine/assets/SceneInstance.h"
#include "engine/core/Task.h"
#include "engine/di/Container.h"

namespace Engine {
class AssetSystem;
}

namespace Infrastructure::SceneLoaders {

class SceneLoader final : public ISceneLoader {
public:
    using Inject = Engine::DI::Constructor<Services::StaticData::IStaticDataService&, Engine::AssetSystem&>;
    SceneLoader(Services::StaticData::IStaticDataService& staticDataService, Engine::AssetSystem& assets);

    void Load(const std::string& name, std::function<void()> onLoaded) override;

    const std::string& NameCurrentScene() const { return _nameCurrentScene; }

private:
    Engine::Task<void> LoadAndReport(std::string name, std::function<void()> onLoaded);
    Engine::Task<void> LoadScene(std::string nextScene, std::function<void()> onLoaded);

    Services::StaticData::IStaticDataService& _staticDataService;
    Engine::AssetSystem& _assets;
    Engine::SceneInstance _sceneInstance;
    std::string _nameCurrentScene;
};

}  // namespace Infrastructure::SceneLoaders
