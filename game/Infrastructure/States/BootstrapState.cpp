#include "Infrastructure/States/BootstrapState.h"

#include "Infrastructure/LoadingCurtain.h"
#include "Infrastructure/States/GameStateMachine.h"
#include "Infrastructure/States/LoadProgressState.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/Cancelled.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <stdexcept>

namespace Infrastructure::States {

BootstrapState::BootstrapState(SceneLoaders::ISceneLoader& sceneLoader,
                               Services::StaticData::IStaticDataService& staticDataService,
                               LoadingCurtain& loadingCurtain, Engine::AssetSystem& assets)
    : _sceneLoader(sceneLoader),
      _staticDataService(staticDataService),
      _loadingCurtain(loadingCurtain),
      _assets(assets) {}

void BootstrapState::Enter() {
    Engine::Log::Info("Start-up: preparing the game's services and data");
    EnterAsync().Detach();
}

void BootstrapState::Exit() {
    _loadingCurtain.Hide();
}

Engine::Task<void> BootstrapState::EnterAsync() {
    _loadingCurtain.Show();
    try {
        co_await InitServices();
        auto scenes = _staticDataService.Scenes();
        if (!scenes) {
            throw std::runtime_error("the scene names did not load, so there is no first scene to open");
        }
        _sceneLoader.Load(scenes->InitialScene, [this] { EnterLoadLevel(); });
    } catch (const Engine::Cancelled&) {
        throw;  // the game is shutting down; nothing failed
    } catch (const std::exception& e) {
        // The chain stops here; the host ends the run or shows why, rather than a curtain for ever.
        _assets.GetWorld().GetApplication().ReportFatalError(std::string("the game's data did not load: ") +
                                                             e.what());
    }
}

Engine::Task<void> BootstrapState::InitServices() {
    // Started, not awaited: loads asked for meanwhile wait for it inside the asset system.
    _assets.Initialize();
    co_await _staticDataService.LoadAsync();
}

void BootstrapState::EnterLoadLevel() {
    _stateMachine->Enter<LoadProgressState>();
}

}  // namespace Infrastructure::States
