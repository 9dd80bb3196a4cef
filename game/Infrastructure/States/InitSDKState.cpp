/*
 * Sets up the SDK and passes the main scene's name on, all inside Enter.
 */
#include "Infrastructure/States/InitSDKState.h"

#include "Infrastructure/States/GameStateMachine.h"
#include "Infrastructure/States/LoadLevelState.h"
#include "engine/core/Log.h"
#include "engine/platform/IPublisherSdk.h"

namespace Infrastructure::States {

InitSDKState::InitSDKState(Services::StaticData::IStaticDataService& staticDataService,
                           Engine::IPublisherSdk& publisherSdk)
    : _staticDataService(staticDataService), _publisherSdk(publisherSdk) {}

void InitSDKState::Enter() {
    Engine::Log::Info("Start-up: setting up the publisher SDK");
    InitSDK();
    // Scenes() is dereferenced unchecked: in the start-up chain, BootstrapState has already
    // stopped if it was null. The payload type must be exactly std::string to match
    // LoadLevelState's base.
    _stateMachine->Enter<LoadLevelState, std::string>(_staticDataService.Scenes()->MainScene);
}

void InitSDKState::InitSDK() {
    _publisherSdk.Initialize();
}

}  // namespace Infrastructure::States
