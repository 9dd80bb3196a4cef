#include "Infrastructure/SceneLoaders/SceneLoader.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Cancelled.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Infrastructure::SceneLoaders {

SceneLoader::SceneLoader(Services::StaticData::IStaticDataService& staticDataService,
                         Engine::AssetSystem& assets)
    : _staticDataService(staticDataService), _assets(assets) {}

void SceneLoader::Load(const std::string& name, std::function<void()> onLoaded) {
    // Nobody waits for the load: onLoaded is the only signal. A scene that does not come, or a
    // start-up step that fails inside onLoaded, leaves the game with nothing to show, so it is
    // reported to the application as fatal.
    LoadAndReport(name, std::move(onLoaded)).Detach();
}

Engine::Task<void> SceneLoader::LoadAndReport(std::string name, std::function<void()> onLoaded) {
    try {
        co_await LoadScene(name, std::move(onLoaded));
    } catch (const Engine::Cancelled&) {
        throw;
    } catch (const std::exception& e) {
        _assets.GetWorld().GetApplication().ReportFatalError("the scene '" + name +
                                                             "' could not be opened: " + e.what());
    }
}

Engine::Task<void> SceneLoader::LoadScene(std::string nextScene, std::function<void()> onLoaded) {
    const std::string current =
        _nameCurrentScene.empty() ? _assets.GetWorld().ActiveSceneName() : _nameCurrentScene;
    if (current == nextScene) {
        if (onLoaded) {
            onLoaded();
        }
        co_return;
    }
    Engine::SceneInstance loaded = co_await _assets.LoadScene(nextScene);
    // The initial scene is never unloaded by hand; anything else this loader opened is.
    if (!_nameCurrentScene.empty() && _nameCurrentScene != _staticDataService.Scenes()->InitialScene) {
        Engine::Log::Info("Unloading the scene '{}'", _nameCurrentScene);
        _assets.UnloadScene(_sceneInstance);
    }
    _sceneInstance = std::move(loaded);
    _nameCurrentScene = nextScene;
    Engine::Log::Debug("Scene '{}' is in", nextScene);
    if (onLoaded) {
        onLoaded();
    }
}

}  // namespace Infrastructure::SceneLoaders
