/*
 * Turns the screen size into a scale factor and a centred rectangle. Refresh compares the world's
 * current size with the one last laid out and calls Apply only when they differ. Setters and Awake
 * zero the stored size to force that path.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference, float match) {
    // A zero or negative size has no finite logarithm, so the scale falls back to 1.
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) {
        return 1.0f;
    }
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // For 2160 x 1920 against 1080 x 1920 the logs are 1 and 0; a match of 0.5 gives exp2(0.5),
    // about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * std::clamp(match, 0.0f, 1.0f));
}

void Canvas::SetReferenceResolution(Vec2 v) {
    _referenceResolution = v;
    _screenSize = Vec2(0.0f);  // force the next Refresh to lay out
    Refresh();
}

void Canvas::SetMatchWidthOrHeight(float v) {
    _matchWidthOrHeight = std::clamp(v, 0.0f, 1.0f);
    _screenSize = Vec2(0.0f);
    Refresh();
}

UiRect& Canvas::Rect() const {
    UiRect* rect = GetObject().GetComponent<UiRect>();
    assert(rect != nullptr && "a canvas adds its UiRect when it wakes");
    if (rect == nullptr) {
        throw std::logic_error("canvas '" + GetObject().Name() + "' has not woken yet: it has no UiRect");
    }
    return *rect;
}

void Canvas::Refresh() {
    // A detached canvas has no layout done, and its stored size stays as it was for a later
    // Refresh to compare.
    if (!GetObject().IsAttached()) {
        return;
    }
    const Screen& metrics = Screen::Of(GetWorld());
    const Vec2 screen(static_cast<float>(metrics.Width()), static_cast<float>(metrics.Height()));
    if (screen != _screenSize) {
        Apply(screen);
    }
}

void Canvas::Apply(Vec2 screen) {
    _screenSize = screen;
    _scaleFactor = ScaleFactorFor(screen, _referenceResolution, _matchWidthOrHeight);
    UiRect& rect = Rect();
    rect._anchorMin = rect._anchorMax = Vec2(0.5f);
    rect._pivot = Vec2(0.5f);
    // Dividing by the scale undoes the transform's scaling: 540 x 960 at scale 0.5 makes a 1080 x
    // 1920 rectangle.
    rect.SetSizeDelta(screen / _scaleFactor);
    Transform& t = GetTransform();
    t.SetLocal({screen.x * 0.5f, screen.y * 0.5f, 0.0f}, Quat(1.0f, 0.0f, 0.0f, 0.0f),
               {_scaleFactor, _scaleFactor, 1.0f});
}

void Canvas::Awake() {
    // This must come before Refresh, since Apply calls Rect, which throws without a UiRect.
    if (GetObject().GetComponent<UiRect>() == nullptr) {
        GetObject().AddComponent<UiRect>();
    }
    _screenSize = Vec2(0.0f);
    Refresh();
}

void Canvas::VisitFields(FieldVisitor& v) {
    v.Field("_referenceResolution", _referenceResolution);
    v.Field("_matchWidthOrHeight", _matchWidthOrHeight);
    v.Field("_sortOrder", _sortOrder);
}

}  // namespace Engine
