#pragma once
// CameraBrain: puts the main camera where the live virtual camera says. A world module that works
// after the late hooks, so cameras that follow something have moved first.
//
// Live camera: the enabled, active VirtualCamera with the highest priority, the most recently
// enabled one on a tie. Cameras sign in when they are enabled and out when they are disabled (or
// their object is deactivated or destroyed), so picking one costs the cameras alone, not a walk
// of every object of every scene each frame. When the live camera changes, the view blends from wherever it
// is at that moment (mid-blend included) to the new camera over the new camera's BlendTime, with ease in-out
// (smoothstep) on position, rotation (spherical) and field of view, in scaled time. The first live camera is
// taken at once.
//
// Output: Position(), Rotation(), FieldOfView(), written every frame to the world's main Camera
// (Camera::Main, looked up each frame: its object's world position and rotation, and its field
// of view) unless a target object was set with SetTarget, which then takes the position and
// rotation instead. A field-of-view sink, if set, is told the field of view as well. Nothing is
// written while no virtual camera is live.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

class SceneObject;
class VirtualCamera;

class CameraBrain {
public:
    explicit CameraBrain(World& world);
    ~CameraBrain();
    CameraBrain(const CameraBrain&) = delete;
    CameraBrain& operator=(const CameraBrain&) = delete;

    // The world's brain, added if it has none.
    static CameraBrain& Of(World& world);

    // Moves this object instead of the main camera's (nullptr: nothing is moved).
    void SetTarget(SceneObject* camera) {
        _target.Reset(camera);
        _hasTarget = true;
    }
    // Back to driving the main camera.
    void ClearTarget() {
        _target.Reset(nullptr);
        _hasTarget = false;
    }
    void SetFieldOfViewSink(std::function<void(float)> sink) { _fovSink = std::move(sink); }

    VirtualCamera* LiveCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blendDuration > 0.0f && _blendElapsed < _blendDuration; }
    Vec3 Position() const { return _position; }
    Quat Rotation() const { return _rotation; }
    float FieldOfView() const { return _fieldOfView; }

    // Picks the live camera and moves the view; run by the frame, callable by hand.
    void Refresh();

    // For VirtualCamera's enable and disable hooks: Enter gives the camera its enable stamp (each
    // one larger than the last, so ties go to the most recent); Leave forgets it.
    std::uint64_t Enter(VirtualCamera& camera);
    void Leave(const VirtualCamera& camera);
    // Cameras signed in now (enabled, on active objects).
    std::size_t CameraCount() const { return _cameras.size(); }

private:
    VirtualCamera* PickLive() const;

    World* _world;
    CallbackId _callback = 0;
    Ref<SceneObject> _target;
    bool _hasTarget = false;
    std::function<void(float)> _fovSink;
    Ref<VirtualCamera> _live;
    bool _hasView = false;
    Vec3 _position{0.0f};
    Quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _fieldOfView = 60.0f;
    // The blend: from a frozen view to the live camera.
    Vec3 _fromPosition{0.0f};
    Quat _fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _fromFieldOfView = 60.0f;
    float _blendDuration = 0.0f;
    float _blendElapsed = 0.0f;
    std::uint64_t _stamp = 0;
    std::vector<Ref<VirtualCamera>> _cameras;
};

}  // namespace Engine
