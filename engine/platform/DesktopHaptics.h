#pragma once
// DesktopHaptics: haptics for a machine without a motor. Every preset played is recorded (tests
// and the log read it), and the view shakes for ShakeDuration seconds: a small offset on the
// shake target's local position from the late phase until the end of the frame, so the frame is
// drawn shaken while game logic never sees the offset.
//
// The shake target is the main camera's object (Camera::Main, looked up when the shake is put on)
// unless one was set with SetShakeTarget; with no target, plays are only recorded.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/platform/IHaptics.h"

#include <vector>

namespace Engine {

class SceneObject;

class DesktopHaptics final : public IHaptics {
public:
    static constexpr float ShakeDuration = 0.22f;  // seconds of real time
    static constexpr float ShakeAmplitude = 0.1f;  // world units at the start (a few pixels), fading to 0

    explicit DesktopHaptics(World& world);
    ~DesktopHaptics() override;
    DesktopHaptics(const DesktopHaptics&) = delete;
    DesktopHaptics& operator=(const DesktopHaptics&) = delete;

    void PlayPreset(HapticPreset preset) override;

    // Every preset played so far, oldest first.
    const std::vector<HapticPreset>& Played() const { return _played; }

    // Shakes this object instead of the main camera's (nullptr: nothing shakes).
    void SetShakeTarget(SceneObject* target);
    // What the next shake moves, or nullptr.
    SceneObject* ShakeTarget() const;
    // The offset applied to the target this frame (zero once the shake is over).
    Vec3 CurrentShakeOffset() const { return _applied; }
    bool IsShaking() const { return _shakeLeft > 0.0f; }

private:
    void ApplyShake();
    void RemoveShake();

    World* _world;
    std::vector<HapticPreset> _played;
    Ref<SceneObject> _target;
    bool _hasTarget = false;
    Ref<SceneObject> _shaken;  // what the offset was put on this frame
    float _shakeLeft = 0.0f;
    Vec3 _applied{0.0f};
    Vec3 _restPosition{0.0f};    // where the target stood before the shake, restored exactly
    Vec3 _shakenPosition{0.0f};  // what we wrote; someone else's later write wins
    CallbackId _applyId = 0;
    CallbackId _removeId = 0;
};

}  // namespace Engine
