/*
 * Declares the start-up step between the initial scene and the SDK set-up. It holds references to
 * two services, one that reads the save and one that keeps the progress for the rest of the game,
 * and stores no progress itself.
 */
#pragma once
// Brings the player's progress into memory: from the save file, or new progress.

#include "Infrastructure/States/Interface/IState.h"
#include "Services/PersistentProgress/IPersistentProgressService.h"
#include "Services/SaveLoad/ISaveLoadService.h"
#include "engine/di/Container.h"

namespace Infrastructure::States {

class GameStateMachine;

class LoadProgressState final : public Interface::IState {
public:
    using Inject = Engine::DI::Constructor<Services::PersistentProgress::IPersistentProgressService&,
                                           Services::SaveLoad::ISaveLoadService&>;
    LoadProgressState(Services::PersistentProgress::IPersistentProgressService& progressService,
                      Services::SaveLoad::ISaveLoadService& saveLoadService);

    // Called by the machine's constructor before any state is entered; Enter uses the pointer
    // without a check.
    void Init(GameStateMachine& stateMachine) { _stateMachine = &stateMachine; }
    void Enter() override;
    void Exit() override {}

private:
    void LoadProgressOrInitNew();
    // Static because new progress depends on nothing held by the state.
    static std::shared_ptr<Data::DataGame> NewProgress();

    GameStateMachine* _stateMachine = nullptr;
    Services::PersistentProgress::IPersistentProgressService& _progressService;
    Services::SaveLoad::ISaveLoadService& _saveLoadService;
};

}  // namespace Infrastructure::States
