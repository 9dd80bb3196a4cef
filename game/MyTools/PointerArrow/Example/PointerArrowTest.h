#pragma once
// The pointer arrows' demo host: when the scene starts it fills the pool with one icon per target,
// registers the targets and the player, and switches the arrows on. To show what happens to an
// icon whose target goes, it switches _blinkingTarget off and on every _blinkEvery seconds, and
// destroys _doomedTarget after _destroyAfter seconds.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace MyTools::PointerArrow::BasePointerArrow {
class PointerArrowController;
}

namespace MyTools::PointerArrow::Example {

class PointerArrowTarget;

class PointerArrowTest final : public Engine::Component {
public:
    void Start() override;
    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<BasePointerArrow::PointerArrowController> _controller;
    Engine::Ref<Engine::SceneObject> _player;
    std::vector<Engine::Ref<PointerArrowTarget>> _targets;
    Engine::Ref<Engine::SceneObject> _blinkingTarget;
    float _blinkEvery = 2.0f;
    Engine::Ref<Engine::SceneObject> _doomedTarget;
    float _destroyAfter = 4.0f;
    float _blinkTime = 0.0f;
    float _time = 0.0f;
};

}  // namespace MyTools::PointerArrow::Example
