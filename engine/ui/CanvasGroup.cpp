/*
 * SetAlpha clamps the group's own opacity, and EffectiveAlpha walks the parents anew on each call,
 * caching nothing.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace Engine {

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = std::clamp(alpha, 0.0f, 1.0f);
}

float CanvasGroup::EffectiveAlpha() const {
    float alpha = _alpha;
    // Starts at the parent because the group's own alpha is already in the product; objects
    // without a group leave it unchanged.
    for (const SceneObject* o = GetObject().ParentObject(); o != nullptr; o = o->ParentObject()) {
        if (const CanvasGroup* g = o->GetComponent<CanvasGroup>()) {
            alpha *= g->_alpha;
        }
    }
    return alpha;
}

void CanvasGroup::VisitFields(FieldVisitor& v) {
    v.Field("_alpha", _alpha);
    v.Field("_catchesTouches", _catchesTouches);
}

}  // namespace Engine
