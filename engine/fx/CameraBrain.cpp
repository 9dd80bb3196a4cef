/*
 * Blends a view from one virtual camera to the next and writes it to the scene. Enter and Leave
 * keep the list of candidates; once per late update Refresh takes the winner from PickLive,
 * restarts or advances the blend, and then writes the view out. The stored view is also the
 * starting point of the next blend, so it stays valid between frames and while no camera is live.
 */
#include "engine/fx/CameraBrain.h"

#include "engine/render/Camera.h"

#include "engine/core/SceneObject.h"
#include "engine/fx/VirtualCamera.h"

#include <algorithm>

namespace Engine {

namespace {

float EaseInOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

CameraBrain::CameraBrain(World& world) : _world(&world) {
    _callback = world.AddPhaseCallback(FramePhase::LateUpdate, [this] { Refresh(); });
}

CameraBrain::~CameraBrain() {
    // The callback captures this, so it must be gone before the brain is.
    _world->RemoveCallback(_callback);
}

CameraBrain& CameraBrain::Of(World& world) {
    if (CameraBrain* brain = world.FindModule<CameraBrain>()) {
        return *brain;
    }
    return world.AddModule(std::make_unique<CameraBrain>(world));
}

std::uint64_t CameraBrain::Enter(VirtualCamera& camera) {
    // Dropping an earlier entry first keeps one entry per camera, and entering again makes it the
    // most recent.
    Leave(camera);
    _cameras.emplace_back(&camera);
    return ++_stamp;
}

void CameraBrain::Leave(const VirtualCamera& camera) {
    std::erase_if(_cameras, [&](const Ref<VirtualCamera>& c) { return c.Unchecked() == &camera; });
}

VirtualCamera* CameraBrain::PickLive() const {
    // Enable stamps are unique, so the answer does not depend on the order of the list.
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& ref : _cameras) {
        VirtualCamera* c = ref.Get();
        if (c == nullptr) {
            continue;
        }
        if (best == nullptr || c->Priority() > best->Priority() ||
            (c->Priority() == best->Priority() && c->EnabledStamp() > best->EnabledStamp())) {
            best = c;
        }
    }
    return best;
}

void CameraBrain::Refresh() {
    VirtualCamera* live = PickLive();
    if (live == nullptr) {
        return;  // nothing to show: the camera stays where it was
    }
    if (live != _live.Get()) {
        _live.Reset(live);
        _fromPosition = _position;
        _fromRotation = _rotation;
        _fromFieldOfView = _fieldOfView;
        _blendDuration = _hasView ? live->BlendTime() : 0.0f;
        _blendElapsed = 0.0f;
    } else {
        // Time is added only from the frame after a switch, so a blend starts exactly at the
        // frozen view.
        _blendElapsed += _world->GetTime().DeltaTime();
    }
    const Transform& t = live->GetTransform();
    const Vec3 position = t.Position();
    const Quat rotation = t.Rotation();
    // The end point is the live camera's current pose, so a moving camera is followed during the
    // blend. With a blend time of 2 and 0.5 elapsed, the ratio 0.25 eases to about 0.156, and a
    // field of view going from 60 to 40 reads about 56.9.
    if (_blendDuration > 0.0f && _blendElapsed < _blendDuration) {
        const float u = EaseInOut(_blendElapsed / _blendDuration);
        _position = glm::mix(_fromPosition, position, u);
        _rotation = glm::slerp(_fromRotation, rotation, u);
        _fieldOfView = _fromFieldOfView + (live->FieldOfView() - _fromFieldOfView) * u;
    } else {
        _position = position;
        _rotation = rotation;
        _fieldOfView = live->FieldOfView();
    }
    _hasView = true;
    SceneObject* target = _target.Get();
    Camera* mainCamera = nullptr;
    if (!_hasTarget) {
        // Scenes bring their own camera and take it away again: look the main one up every frame.
        mainCamera = Camera::Main(*_world);
        target = mainCamera != nullptr ? &mainCamera->GetObject() : nullptr;
    }
    if (target != nullptr) {
        target->GetTransform().SetPosition(_position);
        target->GetTransform().SetRotation(_rotation);
    }
    if (mainCamera != nullptr) {
        mainCamera->SetFieldOfView(_fieldOfView);
    }
    if (_fovSink) {
        _fovSink(_fieldOfView);
    }
}

}  // namespace Engine
