#include "engine/platform/DesktopHaptics.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

#include <array>
#include <cmath>

namespace Engine {

namespace {
constexpr std::array<EnumName, 9> PresetNames{{
    {"Selection", 0},
    {"Success", 1},
    {"Warning", 2},
    {"Failure", 3},
    {"LightImpact", 4},
    {"MediumImpact", 5},
    {"HeavyImpact", 6},
    {"RigidImpact", 7},
    {"SoftImpact", 8},
}};
}  // namespace

std::span<const EnumName> EnumNamesOf(HapticPreset) {
    return PresetNames;
}

DesktopHaptics::DesktopHaptics(World& world) : _world(&world) {
    _applyId = world.AddPhaseCallback(FramePhase::LateUpdate, [this] { ApplyShake(); });
    _removeId = world.AddPhaseCallback(FramePhase::EndOfFrame, [this] { RemoveShake(); });
}

DesktopHaptics::~DesktopHaptics() {
    RemoveShake();
    _world->RemoveCallback(_applyId);
    _world->RemoveCallback(_removeId);
}

void DesktopHaptics::PlayPreset(HapticPreset preset) {
    _played.push_back(preset);
    const auto index = static_cast<std::size_t>(preset);
    Log::Debug("Haptics: {}", index < PresetNames.size() ? PresetNames[index].Name : "unknown");
    _shakeLeft = ShakeDuration;
}

void DesktopHaptics::SetShakeTarget(SceneObject* target) {
    RemoveShake();
    _target.Reset(target);
    _hasTarget = true;
}

SceneObject* DesktopHaptics::ShakeTarget() const {
    if (_hasTarget) {
        return _target.Get();
    }
    Camera* camera = Camera::Main(*_world);
    return camera != nullptr ? &camera->GetObject() : nullptr;
}

void DesktopHaptics::ApplyShake() {
    if (_shakeLeft <= 0.0f) {
        return;
    }
    // Real time: a shake during a paused game still ends on schedule.
    _shakeLeft -= _world->GetTime().UnscaledDeltaTime();
    SceneObject* target = ShakeTarget();
    if (target == nullptr || _shakeLeft <= 0.0f) {
        return;
    }
    _shaken.Reset(target);
    const float strength = ShakeAmplitude * (_shakeLeft / ShakeDuration);
    // A fast wobble that changes direction every frame reads as a jolt; no random source is used
    // so the game's seeded draws stay the same whether the desktop shakes or not.
    const float phase = static_cast<float>(_world->GetTime().FrameCount()) * 2.3f;
    _applied = Vec3(std::cos(phase), std::sin(phase * 1.7f), 0.0f) * strength;
    Transform& t = target->GetTransform();
    _restPosition = t.LocalPosition();
    _shakenPosition = _restPosition + t.LocalRotation() * _applied;
    t.SetLocalPosition(_shakenPosition);
}

void DesktopHaptics::RemoveShake() {
    if (_applied == Vec3(0.0f)) {
        return;
    }
    if (SceneObject* target = _shaken.Get()) {
        Transform& t = target->GetTransform();
        // Whoever moved the target after us (a camera blend) has already put it where it belongs.
        if (t.LocalPosition() == _shakenPosition) {
            t.SetLocalPosition(_restPosition);
        }
    }
    _applied = Vec3(0.0f);
}

}  // namespace Engine
