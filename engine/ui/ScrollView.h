#pragma once
// ScrollView: a large content rectangle moving inside a visible area, the viewport, which is the
// content's parent rectangle. It scrolls horizontally, vertically or both, by dragging and by its
// normalised position.
//
// NormalizedPosition, per axis 0..1: along X, 0 puts the content's left end at the viewport's
// left edge and 1 its right end at the viewport's right edge; along Y, 0 the bottom end at the
// bottom edge and 1 the top end at the top edge. Sizes count the content's scale. Along an axis
// where the content is no larger than the viewport, setting it does nothing and it reads 0.
// Dragging moves the content with the finger and stops it at the ends.
//
// The ScrollView may sit on any object; the drag handler takes touches routed to its object or
// anything under it, so it usually sits on the viewport.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

class UiRect;

class ScrollView final : public Component, public IDragHandler {
public:
    UiRect* Content() const { return _content.Get(); }
    void SetContent(UiRect* content) { _content.Reset(content); }
    // The content's parent rectangle, or nullptr.
    UiRect* Viewport() const;
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }

    bool IsDragging() const { return _dragging; }

    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

    void VisitFields(FieldVisitor& v) override;

private:
    struct Bounds {
        Vec2 ContentMin;
        Vec2 ContentSize;
        Vec2 ViewMin;
        Vec2 ViewSize;
    };
    // The content's rectangle and the viewport's, both in the viewport's local units.
    bool Measure(Bounds& out) const;
    // Moves the content by delta viewport units, not past its ends, on the axes that scroll.
    void MoveContent(Vec2 delta);

    Ref<UiRect> _content;
    bool _horizontal = true;
    bool _vertical = true;
    bool _dragging = false;
    Vec2 _dragStartContent{0.0f};
    Vec2 _dragStartLocal{0.0f};
};

}  // namespace Engine
