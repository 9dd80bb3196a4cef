/*
 * Works out the colour a graphic is drawn in and lists its fields for visitors; the tint is not
 * among them.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"

namespace Engine {

Color Graphic::DrawnColor() const {
    return Drawn(_color);
}

Color Graphic::Drawn(Color color) const {
    // Stays 1 without a group; colour alpha 0.8, tint alpha 0.5 and group alpha 0.5 give 0.2.
    float alpha = 1.0f;
    if (const CanvasGroup* group = GetObject().GetComponentInParent<CanvasGroup>()) {
        alpha = group->EffectiveAlpha();
    }
    return {color.R * _tint.R, color.G * _tint.G, color.B * _tint.B, color.A * _tint.A * alpha};
}

UiRect* Graphic::Rect() const {
    return GetObject().GetComponent<UiRect>();
}

void Graphic::VisitFields(FieldVisitor& v) {
    v.Field("_color", _color);
    v.Field("_touchTarget", _touchTarget);
}

}  // namespace Engine
