#pragma once
// CameraFit: places its camera so that a box (the play area) fills the view with a margin, at
// whatever aspect the screen has. The camera keeps its authored rotation (pitch, yaw, roll) and
// field of view; only its position changes: it slides back until the box fits the narrower of the
// two directions and shifts sideways and up so the box sits in the middle of the free area. The
// free area is the screen's safe area less the margins, so a notch never covers the table.
//
// On the object of a VirtualCamera (the brain then blends to the fitted view) or of a Camera.
// Refits when it is enabled and every late frame, so a resized window or a rotated phone keeps
// the whole box in view; the late hooks run before the camera brain reads the view.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <optional>

namespace Engine {

// Where the free part of the view lies, in fractions of the screen from its lower-left corner.
struct FitArea {
    Vec2 Min{0.0f, 0.0f};
    Vec2 Max{1.0f, 1.0f};
};

// The camera position that frames the world-space box [boxMin, boxMax] inside area of a view with
// the given rotation, vertical field of view (degrees) and aspect (width over height): as close as
// it can be with every corner inside, centred in the area along the looser direction. Nothing when
// the view or the area is degenerate (no width, a field of view outside 0..180).
std::optional<Vec3> FitCameraPosition(Quat rotation, float fieldOfView, float aspect, Vec3 boxMin,
                                      Vec3 boxMax, FitArea area);

class CameraFit final : public Component {
public:
    Vec3 BoxCenter() const { return _boxCenter; }
    void SetBoxCenter(Vec3 center) { _boxCenter = center; }
    Vec3 BoxSize() const { return _boxSize; }
    void SetBoxSize(Vec3 size) { _boxSize = size; }
    // Room kept free around the box: left and bottom, right and top, in fractions of the screen's
    // mean side sqrt(width x height), so that a margin for a HUD laid out on a canvas matching
    // width and height equally stays right on every screen shape.
    Vec2 MarginMin() const { return _marginMin; }
    void SetMarginMin(Vec2 margin) { _marginMin = margin; }
    Vec2 MarginMax() const { return _marginMax; }
    void SetMarginMax(Vec2 margin) { _marginMax = margin; }
    // Fit inside the screen's safe area rather than the whole screen.
    bool UseSafeArea() const { return _useSafeArea; }
    void SetUseSafeArea(bool use) { _useSafeArea = use; }

    // The free part of the screen now, and moves the camera there; false when it could not fit
    // (no camera on the object, a degenerate area) and nothing moved.
    FitArea Area() const;
    bool Refit();

    void OnEnable() override;
    void LateUpdate() override;
    void VisitFields(FieldVisitor& v) override;

private:
    std::optional<float> FieldOfView() const;

    Vec3 _boxCenter{0.0f};
    Vec3 _boxSize{1.0f};
    Vec2 _marginMin{0.05f, 0.05f};
    Vec2 _marginMax{0.05f, 0.05f};
    bool _useSafeArea = true;
};

}  // namespace Engine
