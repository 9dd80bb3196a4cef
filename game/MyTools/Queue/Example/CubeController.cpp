/*
 * Passes a queue's move orders on to the navigation agent found on the same object in Awake.
 * Without an agent the error is logged there once, and later Move calls do nothing.
 */
#include "MyTools/Queue/Example/CubeController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/NavigationAgent.h"

namespace MyTools::Queue::Example {

void CubeController::Awake() {
    _agent = GetObject().GetComponent<Engine::NavigationAgent>();
    if (!_agent) {
        Engine::Log::Error("The cube '{}' has no NavigationAgent; it cannot walk to its place",
                           GetObject().Name());
    }
}

void CubeController::Move(Engine::Vec3 position) {
    if (Engine::NavigationAgent* agent = _agent.Get()) {
        agent->SetDestination(position);
    }
}

}  // namespace MyTools::Queue::Example
