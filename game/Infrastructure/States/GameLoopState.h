#pragma once
// The state in which the game stays while levels are played; levels follow one another inside it.

#include "Infrastructure/Factory/Interface/ILevelFactory.h"
#include "Infrastructure/States/Interface/IPayloadedState.h"

namespace Infrastructure::States {

class GameStateMachine;

class GameLoopState final : public Interface::IPayloadedState<Factory::Interface::ILevelFactory*> {
public:
    GameLoopState() = default;

    void Init(GameStateMachine& stateMachine) { _stateMachine = &stateMachine; }
    void Enter(Factory::Interface::ILevelFactory* levelFactory) override;
    // Cleans the level factory up (which saves the progress).
    void Exit() override;

private:
    GameStateMachine* _stateMachine = nullptr;
    Factory::Interface::ILevelFactory* _levelFactory = nullptr;
};

}  // namespace Infrastructure::States
