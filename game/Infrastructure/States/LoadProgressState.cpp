/*
 * Fetches the saved progress or creates a fresh one, hands it to the progress service, and moves
 * on to the SDK set-up in the same call.
 */
#include "Infrastructure/States/LoadProgressState.h"

#include "Infrastructure/States/GameStateMachine.h"
#include "Infrastructure/States/InitSDKState.h"
#include "Services/SaveLoad/ProgressJson.h"
#include "engine/core/Log.h"

namespace Infrastructure::States {

LoadProgressState::LoadProgressState(
    Services::PersistentProgress::IPersistentProgressService& progressService,
    Services::SaveLoad::ISaveLoadService& saveLoadService)
    : _progressService(progressService), _saveLoadService(saveLoadService) {}

void LoadProgressState::Enter() {
    Engine::Log::Info("Start-up: reading the player's saved progress");
    LoadProgressOrInitNew();
    // Comes after the progress is stored, so the states that follow can rely on the service
    // holding it.
    _stateMachine->Enter<InitSDKState>();
}

void LoadProgressState::LoadProgressOrInitNew() {
    std::shared_ptr<Data::DataGame> progress = _saveLoadService.LoadProgress();
    // Null is how the save service says there is nothing to resume.
    if (progress == nullptr) {
        Engine::Log::Info("Start-up: no saved progress, a new game begins at level 1");
        progress = NewProgress();
    } else {
        Engine::Log::Info("Start-up: saved progress found: level {}, {} levels won, {} coins",
                          progress->DataLevels->CurrentLevel, progress->DataLevels->CountFinishLevel,
                          progress->CountCoin);
    }
    // The pointer is moved out, so log or change progress above this line, not below.
    _progressService.SetProgress(std::move(progress));
}

std::shared_ptr<Data::DataGame> LoadProgressState::NewProgress() {
    // ProgressJson decides what a new game starts with; here the result is only put under shared
    // ownership.
    return std::make_shared<Data::DataGame>(Services::SaveLoad::ProgressJson::NewProgress());
}

}  // namespace Infrastructure::States
