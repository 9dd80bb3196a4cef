#pragma once
// For the tool kit's demo scenes: presses a button by itself, first after _delay seconds and then
// every _every seconds (never again for 0), so that a demo shows its tool without a touch.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
}

namespace MyTools::Demo {

class PressButton final : public Engine::Component {
public:
    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Button> _button;
    float _delay = 0.5f;
    float _every = 0.0f;
    float _time = 0.0f;
    bool _pressed = false;
};

}  // namespace MyTools::Demo
