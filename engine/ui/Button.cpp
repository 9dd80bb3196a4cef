/*
 * Turns pointer events into a pressed look and a Click. Press, release, disabling and
 * SetInteractable go through Hold, which keeps the pressed flag and the scale, then ShowTint,
 * which reads that flag, so Hold must come first.
 */
#include "engine/ui/Button.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

namespace Engine {

Graphic* Button::TargetGraphic() const {
    if (Graphic* g = _targetGraphic.Get()) {
        return g;
    }
    return GetObject().GetComponent<Graphic>();
}

void Button::SetTargetGraphic(Graphic* g) {
    // Done before the Ref changes, while TargetGraphic still finds the old graphic, which would
    // otherwise keep its pressed tint.
    if (Graphic* old = TargetGraphic()) {
        old->SetTint({});
    }
    _targetGraphic.Reset(g);
    ShowTint();
}

void Button::SetInteractable(bool on) {
    _interactable = on;
    if (!on) {
        Hold(false);
    }
    ShowTint();
}

void Button::Hold(bool pressed) {
    _pressed = pressed;
    Transform& t = GetTransform();
    // _scaled stops a repeated press from taking the shrunk scale as the rest scale: from 1 at
    // 0.9, a second press would store 0.9 and shrink to 0.81.
    if (pressed && !_scaled && _pressedScale != 1.0f) {
        _restScale = t.LocalScale();
        t.SetLocalScale(_restScale * _pressedScale);
        _scaled = true;
    } else if (!pressed && _scaled) {
        t.SetLocalScale(_restScale);
        _scaled = false;
    }
}

void Button::ShowTint() {
    if (Graphic* g = TargetGraphic()) {
        g->SetTint(_pressed ? _pressedColor : Color{});
    }
}

void Button::OnPointerDown(const PointerEvent&) {
    if (!_interactable) {
        return;
    }
    Hold(true);
    ShowTint();
}

void Button::OnPointerUp(const PointerEvent&) {
    Hold(false);
    ShowTint();
}

void Button::OnPointerClick(const PointerEvent&) {
    // Tested again here because the button can be switched off between press and click.
    if (_interactable && IsActiveAndEnabled()) {
        Click.Raise();
    }
}

void Button::OnDisable() {
    Hold(false);
    ShowTint();
}

void Button::VisitFields(FieldVisitor& v) {
    v.Field("_interactable", _interactable);
    v.Field("_pressedColor", _pressedColor);
    v.Field("_pressedScale", _pressedScale);
    v.Field("_targetGraphic", _targetGraphic);
}

}  // namespace Engine
