#pragma once
// The level factory of the main scene: builds the level of CurrentLevel from its template through
// the main scene's container, constructs the level's controller, wires the windows to it, and on
// request tears the level down and builds the next one. One factory serves every level of the
// main scene's life.
//
// A level that cannot be built is replaced by the next one that can, with an error in the log;
// when none can, the application hears of it as fatal.
//
// Builds are asynchronous (the template may have to load). While one is running, a further
// NextLevel() is ignored: the factory keeps one controller, and a second build would leave a level
// behind that nothing destroys. A build is a task owned by the factory: one that resumes after the
// factory is gone (its scene closed while a template was loading) stops there.

#include "Gameplay/Interface/IGameController.h"
#include "Infrastructure/Factory/AbstractLevelFactory.h"
#include "Infrastructure/Factory/Interface/IMainGameplayFactory.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/di/Container.h"

#include <string>

namespace Engine {
class Template;
}

namespace Gameplay {

class MainGameplayFactory final : public Infrastructure::Factory::AbstractLevelFactory,
                                  public Infrastructure::Factory::Interface::IMainGameplayFactory {
public:
    using Inject = Engine::DI::Constructor<
        Services::PersistentProgress::IPersistentProgressService&, Services::SaveLoad::ISaveLoadService&,
        Services::StaticData::IStaticDataService&, Infrastructure::States::GameStateMachine&,
        Engine::DI::Container&,
        Infrastructure::BaseCoroutineRunner::Interface::ICoroutineRunnerWithDestroyEvent&, Engine::World&>;

    // Runs WarmUp(), then Init(): the first level starts building at once.
    MainGameplayFactory(
        Services::PersistentProgress::IPersistentProgressService& progressService,
        Services::SaveLoad::ISaveLoadService& saveLoadService,
        Services::StaticData::IStaticDataService& staticDataService,
        Infrastructure::States::GameStateMachine& stateMachine, Engine::DI::Container& container,
        Infrastructure::BaseCoroutineRunner::Interface::ICoroutineRunnerWithDestroyEvent& coroutineRunner,
        Engine::World& world);
    ~MainGameplayFactory() override;

    // Builds the first level, then enters GameLoopState with this factory. Fire and forget.
    void Init() override;
    // Destroys the current level, kills every running tween without completing it, and builds the
    // level of CurrentLevel. Fire and forget; ignored while a build is running.
    void NextLevel() override;
    void IncreaseLevelOrRandomLevel() override { AbstractLevelFactory::IncreaseLevelOrRandomLevel(); }
    // The one save of both faces: the state machine's (ILevelFactory) and the controller's.
    void SaveProgress() override { AbstractLevelFactory::SaveProgress(); }

    // The controller of the level built last; nullptr before the first build or once destroyed.
    Interface::IGameController* GameController() const { return _gameController.Get(); }
    bool IsBuilding() const { return _startingBuild || (_build.IsValid() && !_build.IsDone()); }

private:
    void StartBuild(Engine::Task<void> (MainGameplayFactory::*build)());
    // The builds, owned by the factory; the tasks they await are covered by that owner too.
    Engine::Task<void> RunInit();
    Engine::Task<void> RunNextLevel();
    Engine::Task<void> CreateLevel();
    // Builds the level of CurrentLevel, or the first after it that builds; throws when none does.
    Engine::Task<void> CreateNewLevelFromPrefab();
    // Instantiates the template and constructs its controller; a level that fails half-way is
    // destroyed before the error goes on.
    void BuildFromTemplate(const Engine::Template* level, const std::string& address);
    void InitAdapterWindows();

    Engine::Ref<Interface::IGameController> _gameController;
    Engine::Task<void> _build;  // the build running or run last
    bool _startingBuild = false;
    Engine::Lifetime _lifetime;  // owns the builds
};

}  // namespace Gameplay
