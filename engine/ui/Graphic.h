#pragma once
// Graphic: what a UiImage and a Text share. Its colour is drawn multiplied by a tint (a button's
// pressed colour) and by the opacity of every canvas group above it. A graphic that is a touch
// target takes the touches that land on its rectangle (see PointerRouter).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class UiRect;

class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    Color Tint() const { return _tint; }
    void SetTint(Color c) { _tint = c; }
    bool TouchTarget() const { return _touchTarget; }
    void SetTouchTarget(bool takes) { _touchTarget = takes; }

    // Colour times tint times the opacity of the canvas groups above, as drawn.
    Color DrawnColor() const;
    // The rectangle of this object; nullptr if it has none (then it draws nothing).
    UiRect* Rect() const;

    void VisitFields(FieldVisitor& v) override;

protected:
    Graphic() = default;
    // color times tint times the groups' opacity.
    Color Drawn(Color color) const;

private:
    Color _color{};
    Color _tint{};
    bool _touchTarget = true;
};

}  // namespace Engine
