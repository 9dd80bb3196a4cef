/*
 * Scrolls by moving the content's local position inside its parent rectangle. Measure puts both
 * rectangles into the viewport's units, and reading, setting and dragging all work from its
 * result. A drag remembers where the content and the finger started, and OnDrag turns the finger's
 * total movement into a target that MoveContent limits to the ends.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

#include <algorithm>

namespace Engine {

UiRect* ScrollView::Viewport() const {
    const UiRect* content = _content.Get();
    return content != nullptr ? content->ParentRect() : nullptr;
}

bool ScrollView::Measure(Bounds& out) const {
    const UiRect* content = _content.Get();
    const UiRect* view = Viewport();
    if (content == nullptr || view == nullptr) {
        return false;
    }
    // Content corners through its transform (position and scale) into the viewport's units.
    const Rect r = content->LocalRect();
    const Transform& t = content->GetTransform();
    const Vec2 a = Vec2(t.LocalPosition()) + Vec2(t.LocalScale()) * r.Min();
    const Vec2 b = Vec2(t.LocalPosition()) + Vec2(t.LocalScale()) * r.Max();
    // A negative scale swaps the two corners, so min and abs restore a proper rectangle. Position
    // 10, scale 2 and a local span of -150 to 150 give -290 to 310.
    out.ContentMin = glm::min(a, b);
    out.ContentSize = glm::abs(b - a);
    const Rect v = view->LocalRect();
    out.ViewMin = v.Min();
    out.ViewSize = {v.Width, v.Height};
    return true;
}

Vec2 ScrollView::NormalizedPosition() const {
    Bounds b;
    if (!Measure(b)) {
        return Vec2(0.0f);
    }
    Vec2 out(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = b.ContentSize[axis] - b.ViewSize[axis];
        if (hidden > 0.0f) {
            // With the viewport's min at 0, 200 units hidden and the content's min at -50, this
            // reads 50 / 200 = 0.25.
            out[axis] = (b.ViewMin[axis] - b.ContentMin[axis]) / hidden;
        }
    }
    return out;
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    Bounds b;
    if (!Measure(b)) {
        return;
    }
    Vec2 delta(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = b.ContentSize[axis] - b.ViewSize[axis];
        if (hidden > 0.0f) {
            // The inverse of NormalizedPosition: 0.25 of 200 hidden units puts the content's min
            // 50 below the viewport's. The horizontal and vertical switches are not consulted
            // here; they limit dragging only.
            const float wantedMin = b.ViewMin[axis] - std::clamp(position[axis], 0.0f, 1.0f) * hidden;
            delta[axis] = wantedMin - b.ContentMin[axis];
        }
    }
    Transform& t = _content->GetTransform();
    t.SetLocalPosition(t.LocalPosition() + Vec3(delta, 0.0f));
}

void ScrollView::MoveContent(Vec2 delta) {
    Bounds b;
    if (!Measure(b)) {
        return;
    }
    const bool scrolls[2] = {_horizontal, _vertical};
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = b.ContentSize[axis] - b.ViewSize[axis];
        if (!scrolls[axis] || hidden <= 0.0f) {
            delta[axis] = 0.0f;
            continue;
        }
        // Keep the content covering the viewport: its min between viewMin - hidden and viewMin.
        const float newMin =
            std::clamp(b.ContentMin[axis] + delta[axis], b.ViewMin[axis] - hidden, b.ViewMin[axis]);
        // With a viewport min of 0 and 200 hidden, a content min of -150 moved by -80 would reach
        // -230; it is clamped to -200, so delta becomes -50.
        delta[axis] = newMin - b.ContentMin[axis];
    }
    Transform& t = _content->GetTransform();
    t.SetLocalPosition(t.LocalPosition() + Vec3(delta, 0.0f));
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
    const UiRect* view = Viewport();
    if (view == nullptr || _content.Get() == nullptr) {
        return;
    }
    _dragging = true;
    _dragStartContent = Vec2(_content->GetTransform().LocalPosition());
    // Taken at the press, not at the current position, so the OnDrag call below also applies the
    // movement made before the drag threshold. The viewport's space is used because the content's
    // own moves during the drag.
    _dragStartLocal = view->ScreenToLocal(e.PressPosition);
    OnDrag(e);
}

void ScrollView::OnDrag(const PointerEvent& e) {
    const UiRect* view = Viewport();
    // The content can be replaced or cleared between two events, so it is checked again each time.
    if (!_dragging || view == nullptr || _content.Get() == nullptr) {
        return;
    }
    // Follow the finger from where the drag began, so no movement is lost at the ends.
    const Vec2 wanted = _dragStartContent + (view->ScreenToLocal(e.Position) - _dragStartLocal);
    MoveContent(wanted - Vec2(_content->GetTransform().LocalPosition()));
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    _dragging = false;
}

void ScrollView::VisitFields(FieldVisitor& v) {
    v.Field("_content", _content);
    v.Field("_horizontal", _horizontal);
    v.Field("_vertical", _vertical);
}

}  // namespace Engine
