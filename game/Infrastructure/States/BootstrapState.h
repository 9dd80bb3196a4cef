#pragma once
// The first state: shows the curtain, starts the asset system, loads the static data, and asks
// for the initial scene; when that scene is in, the chain moves on.

#include "Infrastructure/SceneLoaders/ISceneLoader.h"
#include "Infrastructure/States/Interface/IState.h"
#include "Services/StaticData/IStaticDataService.h"
#include "engine/core/Task.h"
#include "engine/di/Container.h"

namespace Engine {
class AssetSystem;
}

namespace Infrastructure {
class LoadingCurtain;
}

namespace Infrastructure::States {

class GameStateMachine;

class BootstrapState final : public Interface::IState {
public:
    using Inject =
        Engine::DI::Constructor<SceneLoaders::ISceneLoader&, Services::StaticData::IStaticDataService&,
                                LoadingCurtain&, Engine::AssetSystem&>;
    BootstrapState(SceneLoaders::ISceneLoader& sceneLoader,
                   Services::StaticData::IStaticDataService& staticDataService,
                   LoadingCurtain& loadingCurtain, Engine::AssetSystem& assets);

    void Init(GameStateMachine& stateMachine) { _stateMachine = &stateMachine; }
    // Returns at the first unfinished wait; nobody waits for the rest, and a failure is logged.
    void Enter() override;
    void Exit() override;

private:
    Engine::Task<void> EnterAsync();
    Engine::Task<void> InitServices();
    void EnterLoadLevel();

    GameStateMachine* _stateMachine = nullptr;
    SceneLoaders::ISceneLoader& _sceneLoader;
    Services::StaticData::IStaticDataService& _staticDataService;
    LoadingCurtain& _loadingCurtain;
    Engine::AssetSystem& _assets;
};

}  // namespace Infrastructure::States
