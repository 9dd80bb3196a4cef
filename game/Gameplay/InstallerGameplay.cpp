/*
 * Binds one MainGameplayFactory to both the level factory interface and the container's disposal
 * interface.
 */
#include "Gameplay/InstallerGameplay.h"

#include "Gameplay/MainGameplayFactory.h"
#include "Infrastructure/BaseCoroutineRunner/Interface/ICoroutineRunnerWithDestroyEvent.h"
#include "Infrastructure/States/GameStateMachine.h"
#include "Services/PersistentProgress/IPersistentProgressService.h"
#include "Services/SaveLoad/ISaveLoadService.h"
#include "Services/StaticData/IStaticDataService.h"
#include "engine/core/World.h"
#include "engine/di/Container.h"
#include "engine/di/IDisposable.h"

namespace Gameplay {

void InstallerGameplay::InstallBindings(Engine::DI::Container& container) {
    BindGameFactory(container);
}

// AsSingle matters because the factory's constructor starts building a level: a second instance
// would build a second one. NonLazy has the factory made although nothing has asked for it yet.
void InstallerGameplay::BindGameFactory(Engine::DI::Container& container) {
    // Also disposable: the container's tear-down is the factory's last chance to save.
    container.Bind<Infrastructure::Factory::Interface::ILevelFactory, Engine::DI::IDisposable>()
        .To<MainGameplayFactory>()
        .AsSingle()
        .NonLazy();
}

}  // namespace Gameplay
