#pragma once
// Button: raises Click when a press and its release both land on it. While pressed, its target
// graphic (the Graphic on its own object unless one is set) is tinted with PressedColor.
// A button that is not interactable ignores touches but still takes them, so nothing under it
// is clicked instead.
// PressedScale (1 by default: no change) also shrinks the button's own object about its pivot while
// held, so a press is felt on the icon and not only on the backing colour. The rest size is back
// before the release is tested for a click, so a press near the edge still clicks.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

class Graphic;

class Button final : public Component, public IPointerHandler {
public:
    Event<> Click;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    Color PressedColor() const { return _pressedColor; }
    void SetPressedColor(Color c) { _pressedColor = c; }
    float PressedScale() const { return _pressedScale; }
    void SetPressedScale(float s) { _pressedScale = s; }
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* g);
    bool IsPressed() const { return _pressed; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnDisable() override;

    void VisitFields(FieldVisitor& v) override;

private:
    void ShowTint();
    void Hold(bool pressed);

    bool _interactable = true;
    Color _pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    float _pressedScale = 1.0f;
    Vec3 _restScale{1.0f};
    bool _scaled = false;
    Ref<Graphic> _targetGraphic;
    bool _pressed = false;
};

}  // namespace Engine
