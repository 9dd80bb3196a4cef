#pragma once
// VirtualCamera: one view the main camera can take: the position and rotation of its object and a
// field of view. Of all enabled virtual cameras the one with the highest Priority is live (the
// most recently enabled one on a tie); the CameraBrain moves the main camera to it, blending over
// the live camera's BlendTime with ease in-out. Switching one camera's object off and another's on
// is how content hands the view over.

#include "engine/core/Component.h"

#include <cstdint>

namespace Engine {

class VirtualCamera final : public Component {
public:
    std::int32_t Priority() const { return _priority; }
    void SetPriority(std::int32_t p) { _priority = p; }
    // Vertical field of view in degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    // Seconds of the blend into this camera; 0 cuts.
    float BlendTime() const { return _blendTime; }
    void SetBlendTime(float seconds) { _blendTime = seconds < 0.0f ? 0.0f : seconds; }

    // When this camera was last enabled, for ties (larger is more recent).
    std::uint64_t EnabledStamp() const { return _enabledStamp; }

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    std::int32_t _priority = 10;
    float _fieldOfView = 60.0f;
    float _blendTime = 2.0f;
    std::uint64_t _enabledStamp = 0;
};

}  // namespace Engine
