/*
 * Wires the states to the machine and sets the start-up chain going, all within the constructor.
 */
#include "Infrastructure/States/GameStateMachine.h"

#include "Infrastructure/States/BootstrapState.h"
#include "Infrastructure/States/GameLoopState.h"
#include "Infrastructure/States/InitSDKState.h"
#include "Infrastructure/States/LoadLevelState.h"
#include "Infrastructure/States/LoadProgressState.h"

namespace Infrastructure::States {

GameStateMachine::GameStateMachine(BootstrapState& bootstrapState, LoadProgressState& loadProgressState,
                                   LoadLevelState& loadLevelState, GameLoopState& gameLoopState,
                                   InitSDKState& initSDKState) {
    // Each state keeps a pointer to this machine, so the machine must stay at this address while
    // they use it.
    bootstrapState.Init(*this);
    loadProgressState.Init(*this);
    loadLevelState.Init(*this);
    gameLoopState.Init(*this);
    initSDKState.Init(*this);
    // The keys are the concrete types, matching the typeid look-up in GetState.
    _states = {
        {typeid(BootstrapState), &bootstrapState}, {typeid(LoadProgressState), &loadProgressState},
        {typeid(LoadLevelState), &loadLevelState}, {typeid(GameLoopState), &gameLoopState},
        {typeid(InitSDKState), &initSDKState},
    };
    // Has to come last: it looks the state up in _states, and the states move on through the
    // pointer set by Init.
    Enter<BootstrapState>();
}

}  // namespace Infrastructure::States
