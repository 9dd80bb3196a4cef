/*
 * Declares a pass-through state: it takes no payload, waits for nothing, and asks the machine for
 * the next state before its own Enter returns.
 */
#pragma once
// Makes the publisher SDK's one set-up call, then moves on to loading the main scene.

#include "Infrastructure/States/Interface/IState.h"
#include "Services/StaticData/IStaticDataService.h"
#include "engine/di/Container.h"

namespace Engine {
class IPublisherSdk;
}

namespace Infrastructure::States {

class GameStateMachine;

class InitSDKState final : public Interface::IState {
public:
    using Inject = Engine::DI::Constructor<Services::StaticData::IStaticDataService&, Engine::IPublisherSdk&>;
    InitSDKState(Services::StaticData::IStaticDataService& staticDataService,
                 Engine::IPublisherSdk& publisherSdk);

    // Must run before Enter, which dereferences the pointer; the machine's constructor sees to
    // that.
    void Init(GameStateMachine& stateMachine) { _stateMachine = &stateMachine; }
    void Enter() override;
    // Runs while Enter is still on the stack, since Enter itself triggers the change of state.
    void Exit() override {}

private:
    void InitSDK();

    GameStateMachine* _stateMachine = nullptr;
    Services::StaticData::IStaticDataService& _staticDataService;
    Engine::IPublisherSdk& _publisherSdk;
};

}  // namespace Infrastructure::States
