#pragma once
// UiRect: the rectangle of a UI element, laid out inside the UiRect of its parent object.
//
// Layout, all in the parent's local units (reference pixels under a canvas):
//   size          = parent size * (AnchorMax - AnchorMin) + SizeDelta
//   anchor point  = parent rect min + parent size * lerp(AnchorMin, AnchorMax, Pivot)
//   local position of the object (its pivot) = anchor point + AnchoredPosition
// With both anchors at one point SizeDelta is the size; with anchors apart the rectangle stretches
// with its parent and SizeDelta is how much larger than the anchored area it is.
// OffsetMin / OffsetMax are the distances of the lower-left / upper-right corners from their
// anchors, the other way to say the same thing.
//
// The Transform is the truth for the position: a tween of the local position moves the element,
// and AnchoredPosition() reads it back. When a rectangle changes size its children keep their
// anchored positions (they follow their anchors). A parent object without a UiRect counts as an
// empty rectangle at its origin.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class UiRect final : public Component {
public:
    Vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vec2 v);
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vec2 v);
    // Both anchors at once, keeping the anchored position and SizeDelta.
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 v);
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 v);

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);

    Vec2 OffsetMin() const { return AnchoredPosition() - _sizeDelta * _pivot; }
    void SetOffsetMin(Vec2 v);
    Vec2 OffsetMax() const { return AnchoredPosition() + _sizeDelta * (Vec2(1.0f) - _pivot); }
    void SetOffsetMax(Vec2 v);

    // The rectangle in this object's local units, relative to its pivot.
    Rect LocalRect() const;
    Vec2 Size() const { return {LocalRect().Width, LocalRect().Height}; }
    // The rectangle on screen in pixels from the lower-left corner (axis-aligned bounds of the
    // transformed corners), valid under a screen-space canvas.
    Rect ScreenRect() const;
    // A local point of this element to screen pixels, and back.
    Vec2 LocalToScreen(Vec2 local) const;
    Vec2 ScreenToLocal(Vec2 screen) const;
    bool ContainsScreenPoint(Vec2 screen) const;

    // The UiRect of the parent object, or nullptr.
    UiRect* ParentRect() const;

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

private:
    friend class Canvas;

    Rect RectFor(const Rect& parent) const;
    Vec2 AnchorPointIn(const Rect& parent) const;
    Rect ParentLocalRect() const;
    // Keeps each child's anchored position across a change of this rectangle from old to now.
    void ChildrenFollow(const Rect& old);
    void ParentChanged(const Rect& oldParent, const Rect& newParent);
    template <class F>
    void ChangeKeepingPosition(F&& change);

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _sizeDelta{100.0f, 100.0f};
    // Authored; applied to the transform when the element wakes, read back from it after that.
    Vec2 _anchoredPosition{0.0f, 0.0f};
    bool _placed = false;
};

}  // namespace Engine
