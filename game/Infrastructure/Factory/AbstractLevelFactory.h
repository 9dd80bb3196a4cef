#pragma once
// The base of the level factory: the services a factory needs, its own asset provider, the rule
// that picks the next level, and the saves. It saves when the routine runner announces the end of
// the application, when the main scene's container disposes it (at shutdown the scene containers
// go first, so this is the save that reaches the file on a clean exit), and when the platform is
// about to send the app to the background.

#include "Infrastructure/Factory/Interface/ILevelFactory.h"
#include "Services/AssetManagement/AssetProvider.h"
#include "engine/core/Event.h"
#include "engine/di/IDisposable.h"

#include <cstdint>
#include <memory>

namespace Engine {
class World;
namespace DI {
class Container;
}
}  // namespace Engine

namespace Infrastructure::BaseCoroutineRunner::Interface {
class ICoroutineRunnerWithDestroyEvent;
}
namespace Infrastructure::States {
class GameStateMachine;
}
namespace Services::PersistentProgress {
class IPersistentProgressService;
}
namespace Services::SaveLoad {
class ISaveLoadService;
}
namespace Services::StaticData {
class IStaticDataService;
}

namespace Infrastructure::Factory {

class AbstractLevelFactory : public Interface::ILevelFactory, public Engine::DI::IDisposable {
public:
    AbstractLevelFactory(Services::PersistentProgress::IPersistentProgressService& progressService,
                         Services::SaveLoad::ISaveLoadService& saveLoadService,
                         Services::StaticData::IStaticDataService& staticDataService,
                         States::GameStateMachine& stateMachine, Engine::DI::Container& container,
                         BaseCoroutineRunner::Interface::ICoroutineRunnerWithDestroyEvent& coroutineRunner,
                         Engine::World& world);
    ~AbstractLevelFactory() override;
    AbstractLevelFactory(const AbstractLevelFactory&) = delete;
    AbstractLevelFactory& operator=(const AbstractLevelFactory&) = delete;

    void Init() override = 0;
    void WarmUp() override {}
    // Saves and releases every loaded asset.
    void Cleanup() override;
    // Writes the progress, as the level flow has changed it, to the save file.
    void SaveProgress() override;
    // One more level won; the next level is the following one until every authored level has
    // been won (or the last one is reached), then a random one that is neither a tutorial nor the
    // level just won. The count stops at the largest 32-bit value.
    virtual void IncreaseLevelOrRandomLevel();

    // The container's tear-down: saves once and stops listening.
    void Dispose() override;

protected:
    Services::PersistentProgress::IPersistentProgressService& ProgressService() const {
        return _progressService;
    }
    Services::AssetManagement::AssetProvider& AssetProvider() const { return *_assetProvider; }
    Services::StaticData::IStaticDataService& StaticDataService() const { return _staticDataService; }
    States::GameStateMachine& StateMachine() const { return _stateMachine; }
    Engine::World& World() const { return _world; }

    // The main scene's container, through which level templates are instantiated.
    Engine::DI::Container& _container;

private:
    std::int32_t RandomNextLevel();
    // A CurrentLevel outside 1..TotalLevels (a save edited by hand, or from a larger level set)
    // becomes the next level in order when there is one, otherwise a random draw; with a warning.
    void BringProgressIntoRange();
    void OnDestroyHandler();
    void OnWillEnterBackground();
    void Unsubscribe();

    Services::SaveLoad::ISaveLoadService& _saveLoadService;
    BaseCoroutineRunner::Interface::ICoroutineRunnerWithDestroyEvent& _coroutineRunnerWithDestroyEvent;
    Services::StaticData::IStaticDataService& _staticDataService;
    Services::PersistentProgress::IPersistentProgressService& _progressService;
    std::unique_ptr<Services::AssetManagement::AssetProvider> _assetProvider;
    States::GameStateMachine& _stateMachine;
    Engine::World& _world;
    bool _listening = false;
    Engine::SubscriptionId _backgroundSubscription = 0;
};

}  // namespace Infrastructure::Factory
