/*
 * Computes a rectangle from anchors, pivot and SizeDelta, and keeps the Transform in step with it.
 * The resulting size is not stored: LocalRect works it out through the parents on each call.
 * Positions do live in the Transform, so setters that can alter the rectangle note the old one,
 * place the element again and let ChildrenFollow move the children.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace Engine {

UiRect* UiRect::ParentRect() const {
    SceneObject* parent = GetObject().ParentObject();
    return parent != nullptr ? parent->GetComponent<UiRect>() : nullptr;
}

Rect UiRect::ParentLocalRect() const {
    const UiRect* parent = ParentRect();
    return parent != nullptr ? parent->LocalRect() : Rect{};
}

// With a parent of 800 by 600, anchors (0, 0) and (1, 0) and SizeDelta (-40, 100), the size is 760
// by 100; a centred pivot puts the lower-left corner at (-380, -50).
Rect UiRect::RectFor(const Rect& parent) const {
    const Vec2 size = Vec2(parent.Width, parent.Height) * (_anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vec2 UiRect::AnchorPointIn(const Rect& parent) const {
    const Vec2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return parent.Min() + Vec2(parent.Width, parent.Height) * anchor;
}

Rect UiRect::LocalRect() const {
    return RectFor(ParentLocalRect());
}

Vec2 UiRect::AnchoredPosition() const {
    // Until the element is placed its transform says nothing about the layout, so the field
    // answers.
    if (!_placed) {
        return _anchoredPosition;
    }
    return Vec2(GetTransform().LocalPosition()) - AnchorPointIn(ParentLocalRect());
}

void UiRect::SetAnchoredPosition(Vec2 v) {
    _anchoredPosition = v;
    _placed = true;
    Transform& t = GetTransform();
    const Vec2 p = AnchorPointIn(ParentLocalRect()) + v;
    t.SetLocalPosition({p.x, p.y, t.LocalPosition().z});
}

template <class F>
void UiRect::ChangeKeepingPosition(F&& change) {
    // Both values must be read before the change, since they depend on the fields it alters. In an
    // 800 wide parent with a centred pivot, moving both anchors from 0.5 to 1 takes an element at
    // anchored x 0 from local x 0 to 400.
    const Vec2 anchored = AnchoredPosition();
    const Rect old = LocalRect();
    change();
    SetAnchoredPosition(anchored);
    ChildrenFollow(old);
}

void UiRect::SetAnchorMin(Vec2 v) {
    ChangeKeepingPosition([&] { _anchorMin = v; });
}
void UiRect::SetAnchorMax(Vec2 v) {
    ChangeKeepingPosition([&] { _anchorMax = v; });
}
void UiRect::SetAnchors(Vec2 min, Vec2 max) {
    ChangeKeepingPosition([&] {
        _anchorMin = min;
        _anchorMax = max;
    });
}
void UiRect::SetPivot(Vec2 v) {
    ChangeKeepingPosition([&] { _pivot = v; });
}
void UiRect::SetSizeDelta(Vec2 v) {
    ChangeKeepingPosition([&] { _sizeDelta = v; });
}

void UiRect::SetOffsetMin(Vec2 v) {
    // Moves the lower-left corner only: the upper-right one stays where it is.
    const Vec2 offsetMax = OffsetMax();
    // SizeDelta equals OffsetMax - OffsetMin. With pivot 0.5 and offsets -50 and 50, setting the
    // minimum to -30 gives size 80 and anchored position 10, and the maximum is still 50.
    const Vec2 size = offsetMax - v;
    const Vec2 anchored = v + size * _pivot;
    const Rect old = LocalRect();
    _sizeDelta = size;
    SetAnchoredPosition(anchored);
    ChildrenFollow(old);
}

void UiRect::SetOffsetMax(Vec2 v) {
    const Vec2 offsetMin = OffsetMin();
    const Vec2 size = v - offsetMin;
    const Vec2 anchored = offsetMin + size * _pivot;
    const Rect old = LocalRect();
    _sizeDelta = size;
    SetAnchoredPosition(anchored);
    ChildrenFollow(old);
}

void UiRect::ChildrenFollow(const Rect& old) {
    const Rect now = LocalRect();
    // The rectangle is relative to the pivot, so a plain move leaves it equal. A new pivot alone
    // does not: X and Y shift, and the children's anchor points with them.
    if (now == old) {
        return;
    }
    SceneObject& o = GetObject();
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        if (UiRect* child = o.ChildAt(i).GetComponent<UiRect>()) {
            child->ParentChanged(old, now);
        }
    }
}

// Takes both rectangles because the parent has already changed, and LocalRect would only give the
// new state. If the parent grows from 800 to 1000 wide about a centred pivot, a child anchored at
// 1 with local x 380 keeps its offset of -20 and moves to 480.
void UiRect::ParentChanged(const Rect& oldParent, const Rect& newParent) {
    if (!_placed) {
        return;  // not laid out yet; it places itself from its authored values when it wakes
    }
    Transform& t = GetTransform();
    const Vec2 anchored = Vec2(t.LocalPosition()) - AnchorPointIn(oldParent);
    const Vec2 p = AnchorPointIn(newParent) + anchored;
    t.SetLocalPosition({p.x, p.y, t.LocalPosition().z});
    const Rect old = RectFor(oldParent);
    // With both anchors at one point the size ignores the parent, so the walk down ends here.
    if (RectFor(newParent) == old) {
        return;
    }
    SceneObject& o = GetObject();
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        if (UiRect* child = o.ChildAt(i).GetComponent<UiRect>()) {
            child->ParentChanged(old, RectFor(newParent));
        }
    }
}

Vec2 UiRect::LocalToScreen(Vec2 local) const {
    return Vec2(GetTransform().TransformPoint({local.x, local.y, 0.0f}));
}

Vec2 UiRect::ScreenToLocal(Vec2 screen) const {
    return Vec2(GetTransform().InverseTransformPoint({screen.x, screen.y, 0.0f}));
}

Rect UiRect::ScreenRect() const {
    const Rect r = LocalRect();
    // All four corners are needed under rotation: a 100 unit square turned by 45 degrees has
    // bounds about 141 wide at scale 1.
    const Vec2 corners[4] = {LocalToScreen(r.Min()), LocalToScreen({r.X + r.Width, r.Y}),
                             LocalToScreen({r.X, r.Y + r.Height}), LocalToScreen(r.Max())};
    Vec2 lo = corners[0];
    Vec2 hi = corners[0];
    for (const Vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool UiRect::ContainsScreenPoint(Vec2 screen) const {
    // Testing in local space follows a rotated element's real outline, not the larger bounds from
    // ScreenRect.
    return LocalRect().Contains(ScreenToLocal(screen));
}

void UiRect::Awake() {
    if (GetObject().GetComponent<Canvas>() != nullptr) {
        return;  // the canvas places its own rectangle over the screen
    }
    SetAnchoredPosition(_anchoredPosition);
}

void UiRect::VisitFields(FieldVisitor& v) {
    // A live element's position is in its transform; copy what it is now, not what was authored.
    if (_placed) {
        _anchoredPosition = AnchoredPosition();
    }
    v.Field("_anchorMin", _anchorMin);
    v.Field("_anchorMax", _anchorMax);
    v.Field("_pivot", _pivot);
    v.Field("_sizeDelta", _sizeDelta);
    v.Field("_anchoredPosition", _anchoredPosition);
}

}  // namespace Engine
