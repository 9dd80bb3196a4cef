/*
 * Chooses the number of the next level and has the progress saved at the moments when it could
 * otherwise be lost. The level numbers live in the progress object of the progress service and are
 * changed there in place; a save is a separate step that goes through the save service.
 * Construction starts listening for the end of the application and for the background, then
 * corrects a level number out of range, so progress and level data should be loaded by then.
 * _listening ties the tear-down paths together: the runner's end and Dispose() save only once
 * between them.
 */
#include "Infrastructure/Factory/AbstractLevelFactory.h"

#include "Data/Counters.h"
#include "Data/DataGame.h"
#include "Infrastructure/BaseCoroutineRunner/Interface/ICoroutineRunnerWithDestroyEvent.h"
#include "Services/PersistentProgress/IPersistentProgressService.h"
#include "Services/SaveLoad/ISaveLoadService.h"
#include "Services/StaticData/IStaticDataService.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>

namespace Infrastructure::Factory {

// The asset provider is built from the world parameter, not from _world: members are initialised
// in the order of their declaration, and _world comes after _assetProvider.
AbstractLevelFactory::AbstractLevelFactory(
    Services::PersistentProgress::IPersistentProgressService& progressService,
    Services::SaveLoad::ISaveLoadService& saveLoadService,
    Services::StaticData::IStaticDataService& staticDataService, States::GameStateMachine& stateMachine,
    Engine::DI::Container& container,
    BaseCoroutineRunner::Interface::ICoroutineRunnerWithDestroyEvent& coroutineRunner, Engine::World& world)
    : _container(container),
      _saveLoadService(saveLoadService),
      _coroutineRunnerWithDestroyEvent(coroutineRunner),
      _staticDataService(staticDataService),
      _progressService(progressService),
      _assetProvider(
          std::make_unique<Services::AssetManagement::AssetProvider>(world.GetModule<Engine::AssetSystem>())),
      _stateMachine(stateMachine),
      _world(world) {
    _coroutineRunnerWithDestroyEvent.OnDestroyEvent().Subscribe(this,
                                                                &AbstractLevelFactory::OnDestroyHandler);
    // A lambda cannot be named again to remove it, so its id is kept for Unsubscribe(). It
    // captures this and must be gone before the factory is.
    _backgroundSubscription =
        _world.GetApplication().WillEnterBackground.Subscribe([this] { OnWillEnterBackground(); });
    _listening = true;
    BringProgressIntoRange();
}

void AbstractLevelFactory::BringProgressIntoRange() {
    const std::shared_ptr<Data::DataGame>& progress = _progressService.Progress();
    const auto data = _staticDataService.DataLevels();
    // Without progress or level data there is no range to check against, so the number stays as it
    // was loaded.
    if (!progress || !progress->DataLevels || !data) {
        return;
    }
    Data::DataLevels& levels = *progress->DataLevels;
    const std::int32_t total = data->TotalLevels;
    if (levels.CurrentLevel >= 1 && levels.CurrentLevel <= total) {
        return;
    }
    // A save edited by hand, or made before the level set shrank: go on in order where the order
    // still has a level, otherwise as after the last authored level.
    const std::int32_t saved = levels.CurrentLevel;
    // With 10 levels and a saved level 14, 6 wins give level 7, while 13 wins give a random draw.
    // Only the progress in memory changes here; the file follows with the next save.
    levels.CurrentLevel = levels.CountFinishLevel < total ? levels.CountFinishLevel + 1 : RandomNextLevel();
    Engine::Log::Warn(
        "The saved level {} does not exist (the levels are 1 to {}); level {} is played instead", saved,
        total, levels.CurrentLevel);
}

AbstractLevelFactory::~AbstractLevelFactory() {
    Unsubscribe();
}

void AbstractLevelFactory::Unsubscribe() {
    if (!_listening) {
        return;
    }
    // Cleared first, so that the destructor finds nothing left to do after Dispose() or the
    // runner's event.
    _listening = false;
    _coroutineRunnerWithDestroyEvent.OnDestroyEvent().Unsubscribe(this,
                                                                  &AbstractLevelFactory::OnDestroyHandler);
    _world.GetApplication().WillEnterBackground.Unsubscribe(_backgroundSubscription);
}

void AbstractLevelFactory::Cleanup() {
    SaveProgress();
    _assetProvider->CleanUp();
}

void AbstractLevelFactory::SaveProgress() {
    _saveLoadService.SaveProgress();
}

void AbstractLevelFactory::Dispose() {
    if (!_listening) {
        return;
    }
    // Listening ends before the save, so a save that throws is not tried again by the runner's
    // event.
    Unsubscribe();
    SaveProgress();
}

void AbstractLevelFactory::OnDestroyHandler() {
    Unsubscribe();
    SaveProgress();
}

void AbstractLevelFactory::OnWillEnterBackground() {
    // A failed save is only logged here, because the game may come back from the background and
    // play on; the other paths let the error through to their caller.
    try {
        SaveProgress();
    } catch (const std::exception& e) {
        Engine::Log::Error("The progress could not be saved before going to the background: {}", e.what());
    }
}

void AbstractLevelFactory::IncreaseLevelOrRandomLevel() {
    Data::DataLevels& levels = _progressService.Progress()->DataLevels.value();
    const auto data = _staticDataService.DataLevels();
    // Checked before the count changes, so a failure leaves the progress as it was.
    if (!data) {
        throw std::logic_error("the level data is not loaded: no next level can be chosen");
    }
    levels.CountFinishLevel = Data::AddClamped(levels.CountFinishLevel, 1);
    // In order only while there is a next level: a CurrentLevel already at the last one (a save
    // that skipped ahead) goes to the random draw rather than past the end.
    if (levels.CountFinishLevel < data->TotalLevels && levels.CurrentLevel < data->TotalLevels) {
        // With 10 levels, winning level 4 as the fourth win gives level 5; the tenth win fails the
        // first test and goes to the draw.
        levels.CurrentLevel += 1;
    } else {
        levels.CurrentLevel = RandomNextLevel();
    }
}

// Needs level data and progress to be there: both callers check the level data before they call.
std::int32_t AbstractLevelFactory::RandomNextLevel() {
    const auto data = _staticDataService.DataLevels();
    const std::int32_t total = data->TotalLevels;
    if (total == 1) {
        return 1;
    }
    // The level data was checked when it loaded (at least one non-tutorial level, tutorials
    // distinct and in range), so this draw ends.
    const std::int32_t current = _progressService.Progress()->DataLevels->CurrentLevel;
    const auto& tutorials = data->LevelsWithTutorial;
    // With 5 levels and tutorials 1 to 4, only level 5 can be drawn. It must then be allowed to
    // follow itself, or the loop below would never end.
    const bool onlyOneChoice = total - static_cast<std::int32_t>(tutorials.size()) == 1;
    Engine::Random& random = _world.GetRandom();
    std::int32_t candidate = random.RangeInclusive(1, total);
    // With 5 levels, tutorials 1 and 2 and current level 4, only 3 or 5 ends the loop. A current
    // level out of range excludes nothing, as no draw can equal it.
    while ((candidate == current && !onlyOneChoice) ||
           std::find(tutorials.begin(), tutorials.end(), candidate) != tutorials.end()) {
        candidate = random.RangeInclusive(1, total);
    }
    return candidate;
}

}  // namespace Infrastructure::Factory
