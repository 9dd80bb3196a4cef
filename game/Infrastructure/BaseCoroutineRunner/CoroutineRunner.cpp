/*
 * Passes routines on to its own component base, so they run on this object, which Awake marks to
 * outlive scene changes; disposing it is what raises the destroy event.
 */
#include "Infrastructure/BaseCoroutineRunner/CoroutineRunner.h"

#include "engine/core/SceneObject.h"

namespace Infrastructure::BaseCoroutineRunner {

void CoroutineRunner::Awake() {
    GetObject().MarkSurviveSceneChange();
}

Engine::RoutineHandle CoroutineRunner::StartCoroutine(Engine::Routine routine) {
    return StartRoutine(std::move(routine));
}

void CoroutineRunner::StopCoroutine(Engine::RoutineHandle handle) {
    StopRoutine(handle);
}

void CoroutineRunner::Dispose() {
    if (_onDestroyEvent.HasSubscribers()) {
        _onDestroyEvent.Raise();
    }
}

}  // namespace Infrastructure::BaseCoroutineRunner
