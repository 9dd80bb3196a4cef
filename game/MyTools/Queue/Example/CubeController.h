#pragma once
// The queue demo's item: a cube that walks to the point it is sent to with its object's
// navigation agent.

#include "MyTools/Queue/IItemQueue.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class NavigationAgent;
}

namespace MyTools::Queue::Example {

class CubeController final : public Engine::Component, public IItemQueue {
public:
    void Move(Engine::Vec3 position) override;
    void Awake() override;

private:
    Engine::Ref<Engine::NavigationAgent> _agent;
};

}  // namespace MyTools::Queue::Example
