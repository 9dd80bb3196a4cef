/*
 * Covers the screen while the requested scene loads; the curtain is told to hide when the machine
 * leaves this state, not when the scene arrives.
 */
#include "Infrastructure/States/LoadLevelState.h"

#include "Infrastructure/LoadingCurtain.h"
#include "engine/core/Log.h"

namespace Infrastructure::States {

LoadLevelState::LoadLevelState(SceneLoaders::ISceneLoader& sceneLoader, LoadingCurtain& loadingCurtain)
    : _sceneLoader(sceneLoader), _loadingCurtain(loadingCurtain) {}

void LoadLevelState::Enter(std::string sceneName) {
    Engine::Log::Info("Start-up: loading the scene '{}' with the levels", sceneName);
    _loadingCurtain.Show();
    // The callback captures this, so the state must outlive the load.
    _sceneLoader.Load(sceneName, [this] { OnLoaded(); });
}

void LoadLevelState::Exit() {
    _loadingCurtain.Hide();
}

}  // namespace Infrastructure::States
