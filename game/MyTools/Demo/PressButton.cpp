/*
 * Adds up frame time until the wait in force has passed, then raises the button's Click event and
 * starts counting again.
 */
#include "MyTools/Demo/PressButton.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace MyTools::Demo {

void PressButton::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_button", _button, Engine::Required);
    v.Field("_delay", _delay);
    v.Field("_every", _every);
}

void PressButton::Update() {
    _time += GetWorld().GetTime().DeltaTime();
    const float due = _pressed ? _every : _delay;
    if ((_pressed && _every <= 0.0f) || _time < due) {
        return;
    }
    // Starting again from zero drops the overshoot: waits never come out shorter than set, only a
    // little longer.
    _time = 0.0f;
    _pressed = true;
    if (Engine::Button* button = _button.Get()) {
        button->Click.Raise();
    }
}

}  // namespace MyTools::Demo
