/*
 * Works out the colour a UI element is drawn in and finds its rectangle; the tint is left out of
 * the visited fields.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"

namespace Engine {

Color Graphic::DrawnColor() const {
    float alpha = 1.0f;
    // Only one group is asked, so nested groups have to be combined inside its EffectiveAlpha;
    // with no group alpha stays 1.
    if (const CanvasGroup* group = GetObject().GetComponentInParent<CanvasGroup>()) {
        alpha = group->EffectiveAlpha();
    }
    return {_color.R * _tint.R, _color.G * _tint.G, _color.B * _tint.B, _color.A * _tint.A * alpha};
}

UiRect* Graphic::Rect() const {
    return GetObject().GetComponent<UiRect>();
}

void Graphic::VisitFields(FieldVisitor& v) {
    v.Field("_color", _color);
    v.Field("_touchTarget", _touchTarget);
}

}  // namespace Engine
