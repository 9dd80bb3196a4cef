#pragma once
// Canvas: the root of a screen-space UI, drawn over the 3D view. It scales from a reference
// resolution (1080 x 1920, portrait) to the screen: the scale matches the width, the height, or a
// blend of the two (MatchWidthOrHeight 0 = width, 1 = height), blended in log space so that a
// screen twice as wide and half as tall at 0.5 gets scale 1.
//
// The canvas object becomes a full-screen UiRect of ScreenSize / ScaleFactor reference pixels, its
// transform sits at the screen's centre with the scale factor as scale, so every element's world
// position is its position on screen in pixels. Canvases draw and take touches in SortOrder
// (higher on top), then in the order they were made.
//
// The screen size comes from the world's Screen (engine/render), the one size the camera, the
// renderer and the UI share; Refresh() (run every frame, and on demand) follows changes.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class UiRect;

class Canvas final : public Component {
public:
    static constexpr Vec2 DefaultReferenceResolution{1080.0f, 1920.0f};

    Vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 v);
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float v);
    std::int32_t SortOrder() const { return _sortOrder; }
    void SetSortOrder(std::int32_t v) { _sortOrder = v; }

    // Screen pixels per reference pixel.
    float ScaleFactor() const { return _scaleFactor; }
    // The screen size the layout was last made for.
    Vec2 ScreenSize() const { return _screenSize; }

    // The scale factor for a screen, with this canvas's reference and match.
    static float ScaleFactorFor(Vec2 screen, Vec2 reference, float match);

    // Lays the canvas out again if the screen changed since the last time.
    void Refresh();
    UiRect& Rect() const;

    void Awake() override;
    void Update() override { Refresh(); }
    void VisitFields(FieldVisitor& v) override;

private:
    void Apply(Vec2 screen);

    Vec2 _referenceResolution = DefaultReferenceResolution;
    float _matchWidthOrHeight = 0.0f;
    std::int32_t _sortOrder = 0;
    float _scaleFactor = 1.0f;
    Vec2 _screenSize{0.0f};
};

}  // namespace Engine
