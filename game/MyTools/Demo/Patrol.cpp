/*
 * Walks an object round a list of waypoints in an endless loop, giving its navigation agent the
 * next one whenever no journey is under way.
 */
#include "MyTools/Demo/Patrol.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/NavigationAgent.h"

namespace MyTools::Demo {

void Patrol::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_waypoints", _waypoints, Engine::Required);
}

void Patrol::Awake() {
    _agent = GetObject().GetComponent<Engine::NavigationAgent>();
    if (!_agent) {
        Engine::Log::Error("'{}' patrols with a NavigationAgent on its object, and has none",
                           GetObject().Name());
    }
}

void Patrol::Update() {
    Engine::NavigationAgent* agent = _agent.Get();
    // An agent with no destination counts as free, so the first leg starts without an arrival
    // before it.
    if (agent == nullptr || _waypoints.empty() || (agent->HasDestination() && !agent->HasArrived())) {
        return;
    }
    // A waypoint that has gone is skipped; with none left the walker stands still.
    for (std::size_t tries = 0; tries < _waypoints.size(); ++tries) {
        const Engine::SceneObject* point = _waypoints[_next].Get();
        // Moves on before the null check, so a missing waypoint is passed over too; with three
        // waypoints, index 2 wraps to 0.
        _next = (_next + 1) % _waypoints.size();
        if (point != nullptr) {
            agent->SetDestination(point->GetTransform().Position());
            return;
        }
    }
}

}  // namespace MyTools::Demo
