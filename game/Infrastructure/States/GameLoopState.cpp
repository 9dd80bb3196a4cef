/*
 * Keeps the level factory received on entry so that leaving play can clean it up; with a null
 * factory, leaving does nothing.
 */
#include "Infrastructure/States/GameLoopState.h"

#include "engine/core/Log.h"

namespace Infrastructure::States {

void GameLoopState::Enter(Factory::Interface::ILevelFactory* levelFactory) {
    Engine::Log::Info("The first level is ready: play begins");
    _levelFactory = levelFactory;
}

void GameLoopState::Exit() {
    if (_levelFactory != nullptr) {
        _levelFactory->Cleanup();
    }
}

}  // namespace Infrastructure::States
