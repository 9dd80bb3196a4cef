#pragma once
// Fills the application-wide container with the five states and the state machine; the machine
// is made eagerly, last, and its constructor starts the game.

#include "engine/di/MonoInstaller.h"

namespace Infrastructure::Installers {

class StatesInstaller final : public Engine::DI::MonoInstaller {
public:
    void InstallBindings(Engine::DI::Container& container) override;

private:
    void BindBootstrapState(Engine::DI::Container& container);
    void BindLoadProgressState(Engine::DI::Container& container);
    void BindInitSDKState(Engine::DI::Container& container);
    void BindLoadLevelState(Engine::DI::Container& container);
    void BindGameLoopState(Engine::DI::Container& container);
    void BindGameStateMachine(Engine::DI::Container& container);
};

}  // namespace Infrastructure::Installers
