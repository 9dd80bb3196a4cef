#pragma once
// The spine of the application: five states walked in one chain from start-up to play. The
// constructor enters BootstrapState, so creating the machine is what starts the game.

#include "Infrastructure/States/Interface/IPayloadedState.h"
#include "Infrastructure/States/Interface/IState.h"
#include "engine/di/Container.h"

#include <concepts>
#include <typeindex>
#include <unordered_map>

namespace Infrastructure::States {

class BootstrapState;
class GameLoopState;
class InitSDKState;
class LoadLevelState;
class LoadProgressState;

class GameStateMachine {
public:
    using Inject = Engine::DI::Constructor<BootstrapState&, LoadProgressState&, LoadLevelState&,
                                           GameLoopState&, InitSDKState&>;
    GameStateMachine(BootstrapState& bootstrapState, LoadProgressState& loadProgressState,
                     LoadLevelState& loadLevelState, GameLoopState& gameLoopState,
                     InitSDKState& initSDKState);

    // Leaves the active state and enters TState.
    template <std::derived_from<Interface::IState> TState>
    void Enter() {
        ChangeState<TState>().Enter();
    }

    // Leaves the active state and enters TState with payload.
    template <class TState, class TPayload>
    requires std::derived_from<TState, Interface::IPayloadedState<TPayload>>
    void Enter(TPayload payload) { ChangeState<TState>().Enter(std::move(payload)); }

    // The state entered last; nullptr before the first entry.
    Interface::IExitableState* ActiveState() const { return _activeState; }

private:
    // The old state is exited before the new one is even looked up, and the new one is recorded
    // before its Enter runs, so a state that enters another from its own Enter is exited correctly.
    // An unregistered type fails in the look-up (std::out_of_range) after the exit.
    template <class TState>
    TState& ChangeState() {
        if (_activeState != nullptr) {
            _activeState->Exit();
        }
        TState& state = GetState<TState>();
        _activeState = &state;
        return state;
    }

    template <class TState>
    TState& GetState() {
        return dynamic_cast<TState&>(*_states.at(std::type_index(typeid(TState))));
    }

    std::unordered_map<std::type_index, Interface::IExitableState*> _states;
    Interface::IExitableState* _activeState = nullptr;
};

}  // namespace Infrastructure::States
