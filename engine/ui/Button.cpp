/*
 * Pointer events, disabling and SetInteractable change one pressed flag, and ShowTint then derives
 * the graphic's tint from it.
 */
#include "engine/ui/Button.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace Engine {

Graphic* Button::TargetGraphic() const {
    if (Graphic* g = _targetGraphic.Get()) {
        return g;
    }
    return GetObject().GetComponent<Graphic>();
}

void Button::SetTargetGraphic(Graphic* g) {
    // The old graphic gets its neutral tint back before the reference moves, because ShowTint
    // afterwards reaches only the new one.
    if (Graphic* old = TargetGraphic()) {
        old->SetTint({});
    }
    _targetGraphic.Reset(g);
    ShowTint();
}

void Button::SetInteractable(bool on) {
    _interactable = on;
    // Turning the button off in mid-press drops the press, so the tint clears at once;
    // OnPointerClick checks the flag again, so a later release raises no Click.
    if (!on) {
        _pressed = false;
    }
    ShowTint();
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
    _pressed = true;
    ShowTint();
}

void Button::OnPointerUp(const PointerEvent&) {
    _pressed = false;
    ShowTint();
}

void Button::OnPointerClick(const PointerEvent&) {
    if (_interactable && IsActiveAndEnabled()) {
        Click.Raise();
    }
}

void Button::OnDisable() {
    _pressed = false;
    ShowTint();
}

void Button::VisitFields(FieldVisitor& v) {
    v.Field("_interactable", _interactable);
    v.Field("_pressedColor", _pressedColor);
    v.Field("_targetGraphic", _targetGraphic);
}

}  // namespace Engine
