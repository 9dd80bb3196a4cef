#pragma once
// The long-lived object on which plain objects run routines. It survives scene changes and, when
// the application-wide container is torn down, it is disposed and raises OnDestroyEvent (the level
// factory saves the progress on it).

#include "Infrastructure/BaseCoroutineRunner/Interface/ICoroutineRunnerWithDestroyEvent.h"
#include "engine/core/Component.h"
#include "engine/di/IDisposable.h"

namespace Infrastructure::BaseCoroutineRunner {

class CoroutineRunner final : public Engine::Component,
                              public Interface::ICoroutineRunnerWithDestroyEvent,
                              public Engine::DI::IDisposable {
public:
    Engine::Event<>& OnDestroyEvent() override { return _onDestroyEvent; }
    void Dispose() override;

    void Awake() override;

private:
    Engine::RoutineHandle StartCoroutine(Engine::Routine routine) override;
    void StopCoroutine(Engine::RoutineHandle handle) override;

    Engine::Event<> _onDestroyEvent;
};

}  // namespace Infrastructure::BaseCoroutineRunner
