#pragma once
// Shows the curtain and loads the main scene; the level factory of that scene takes it from there.

#include "Infrastructure/SceneLoaders/ISceneLoader.h"
#include "Infrastructure/States/Interface/IPayloadedState.h"
#include "engine/di/Container.h"

#include <string>

namespace Infrastructure {
class LoadingCurtain;
}

namespace Infrastructure::States {

class GameStateMachine;

class LoadLevelState final : public Interface::IPayloadedState<std::string> {
public:
    using Inject = Engine::DI::Constructor<SceneLoaders::ISceneLoader&, LoadingCurtain&>;
    LoadLevelState(SceneLoaders::ISceneLoader& sceneLoader, LoadingCurtain& loadingCurtain);

    void Init(GameStateMachine& stateMachine) { _stateMachine = &stateMachine; }
    void Enter(std::string sceneName) override;
    void Exit() override;

private:
    void OnLoaded() {}

    GameStateMachine* _stateMachine = nullptr;
    SceneLoaders::ISceneLoader& _sceneLoader;
    LoadingCurtain& _loadingCurtain;
};

}  // namespace Infrastructure::States
