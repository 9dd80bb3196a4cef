/*
 * Converts the safe rectangle from pixels to fractions of the screen and stores them as anchors on
 * the UiRect of the same object. Awake looks that rect up first, since the fit reads only the
 * stored reference.
 */
#include "MyTools/SafeArea/SafeAreaUI.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiRect.h"

namespace MyTools::SafeArea {

void SafeAreaUI::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_ignoreBottomSafeZone", _ignoreBottomSafeZone);
}

void SafeAreaUI::Awake() {
    _rectTransform.Reset(GetObject().GetComponent<Engine::UiRect>());
    UpdateSafeArea();
}

void SafeAreaUI::UpdateSafeArea() {
    Engine::UiRect* rect = _rectTransform.Get();
    if (rect == nullptr) {
        // Content placed the component on an object that is not a UI element: nothing to fit.
        Engine::Log::Warn("SafeAreaUI on '{}' has no UiRect to fit", GetObject().Name());
        return;
    }
    const Engine::Screen& screen = Engine::Screen::Of(GetWorld());
    const Engine::Rect safe = screen.SafeArea();
    const auto w = static_cast<float>(screen.Width());
    const auto h = static_cast<float>(screen.Height());
    // On a 1000 by 2000 screen, a safe area at (0, 100) sized 1000 by 1800 gives min (0, 0.05) and
    // max (1, 0.95).
    const Engine::Vec2 min(safe.X / w, safe.Y / h);
    const Engine::Vec2 max((safe.X + safe.Width) / w, (safe.Y + safe.Height) / h);
    if (_ignoreBottomSafeZone) {
        rect->SetAnchorMax(max);
    } else {
        rect->SetAnchors(min, max);
    }
}

}  // namespace MyTools::SafeArea
