/*
 * Registers the states as single shared instances, then the machine that links them. The machine
 * takes the states as constructor arguments, so a state asking for the machine in return would
 * make a cycle; its constructor passes itself to them through Init instead.
 */
#include "Infrastructure/Installers/StatesInstaller.h"

#include "Infrastructure/LoadingCurtain.h"
#include "Infrastructure/States/BootstrapState.h"
#include "Infrastructure/States/GameLoopState.h"
#include "Infrastructure/States/GameStateMachine.h"
#include "Infrastructure/States/InitSDKState.h"
#include "Infrastructure/States/LoadLevelState.h"
#include "Infrastructure/States/LoadProgressState.h"
#include "engine/assets/AssetSystem.h"
#include "engine/di/Container.h"
#include "engine/platform/IPublisherSdk.h"

namespace Infrastructure::Installers {

using namespace Infrastructure::States;

void StatesInstaller::InstallBindings(Engine::DI::Container& container) {
    BindBootstrapState(container);
    BindLoadProgressState(container);
    BindInitSDKState(container);
    BindLoadLevelState(container);
    BindGameLoopState(container);
    BindGameStateMachine(container);
}

void StatesInstaller::BindBootstrapState(Engine::DI::Container& c) {
    c.Bind<BootstrapState>().AsSingle();
}
void StatesInstaller::BindLoadProgressState(Engine::DI::Container& c) {
    c.Bind<LoadProgressState>().AsSingle();
}
void StatesInstaller::BindInitSDKState(Engine::DI::Container& c) {
    c.Bind<InitSDKState>().AsSingle();
}
void StatesInstaller::BindLoadLevelState(Engine::DI::Container& c) {
    c.Bind<LoadLevelState>().AsSingle();
}
void StatesInstaller::BindGameLoopState(Engine::DI::Container& c) {
    c.Bind<GameLoopState>().AsSingle();
}
void StatesInstaller::BindGameStateMachine(Engine::DI::Container& c) {
    // NonLazy has the machine built without anyone asking for it. Its constructor needs the
    // states, and they need the scene loader, the curtain and other services, so those bindings
    // must be usable by then.
    c.Bind<GameStateMachine>().AsSingle().NonLazy();
}

}  // namespace Infrastructure::Installers
