#pragma once

#include "Infrastructure/BaseCoroutineRunner/Interface/ICoroutineRunner.h"
#include "engine/core/Event.h"

namespace Infrastructure::BaseCoroutineRunner::Interface {

// A runner that announces its disposal at the end of the application.
class ICoroutineRunnerWithDestroyEvent : public ICoroutineRunner {
public:
    // Raised once, when the runner is disposed.
    virtual Engine::Event<>& OnDestroyEvent() = 0;
};

}  // namespace Infrastructure::BaseCoroutineRunner::Interface
