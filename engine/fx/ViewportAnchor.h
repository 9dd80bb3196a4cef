#pragma once
// ViewportAnchor: keeps its object at a point of the view of the nearest VirtualCamera above it,
// given as fractions of the screen (0, 0 lower left; 1, 1 upper right) and a distance in front of
// the camera. An effect that should come from the corner of the screen (confetti cannons) stays in
// the corner on a tall phone and in a wide window alike. Placed when enabled and every late frame,
// so a resized window moves it; its rotation is left as authored.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class ViewportAnchor final : public Component {
public:
    Vec2 Viewport() const { return _viewport; }
    void SetViewport(Vec2 fractions) { _viewport = fractions; }
    float Depth() const { return _depth; }
    void SetDepth(float distance) { _depth = distance; }

    // Moves the object now; false when no virtual camera is above it.
    bool Place();

    void OnEnable() override;
    void LateUpdate() override;
    void VisitFields(FieldVisitor& v) override;

private:
    Vec2 _viewport{0.5f, 0.5f};
    float _depth = 5.0f;
};

}  // namespace Engine
