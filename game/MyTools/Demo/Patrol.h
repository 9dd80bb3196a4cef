#pragma once
// For the tool kit's demo scenes: walks its object from waypoint to waypoint, round and round,
// with the navigation agent on the same object.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace Engine {
class NavigationAgent;
}

namespace MyTools::Demo {

class Patrol final : public Engine::Component {
public:
    void Awake() override;
    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    std::vector<Engine::Ref<Engine::SceneObject>> _waypoints;
    Engine::Ref<Engine::NavigationAgent> _agent;
    std::size_t _next = 0;
};

}  // namespace MyTools::Demo
