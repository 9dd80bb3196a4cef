/*
 * Runs two countdowns, one for the recoil and one for the wiggle, and turns them into an offset, a
 * tilt and a scale laid over the model's local transform. A back-up event starts the recoil here
 * and the wiggle on the blocker's own component. LateUpdate then counts down, evaluates and
 * applies, in that order, until both timers are at 0 and the base pose is put back.
 */
#include "Gameplay/BaseToiletRoll/BackUpFeedback.h"

#include "Gameplay/BaseToiletRoll/ToiletRollBase.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <cmath>

namespace Gameplay::BaseToiletRoll {

namespace {
constexpr float Pi = 3.14159265f;
}  // namespace

void BackUpFeedback::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_model", _model);
    v.Field("_recoilDistance", _recoilDistance);
    v.Field("_recoilDuration", _recoilDuration);
    v.Field("_squash", _squash);
    v.Field("_wiggleAngle", _wiggleAngle);
    v.Field("_wiggleDuration", _wiggleDuration);
    v.Field("_wiggleSwings", _wiggleSwings);
}

void BackUpFeedback::Start() {
    ToiletRollBase* roll = GetObject().GetComponent<ToiletRollBase>();
    if (roll == nullptr) {
        return;
    }
    _roll = roll;
    // The callback holds a Ref, not a bare this, so an event that comes after this component is
    // gone does nothing.
    Engine::Ref<BackUpFeedback> self = this;
    _subscription = roll->OnBackUp.Subscribe([self](ToiletRollBase& blocker) {
        if (BackUpFeedback* feedback = self.Get()) {
            feedback->OnRollBackedUp(blocker);
        }
    });
}

void BackUpFeedback::OnDestroy() {
    // A subscription of 0 means Start found no roll to listen to.
    if (ToiletRollBase* roll = _roll.Get(); roll != nullptr && _subscription != 0) {
        roll->OnBackUp.Unsubscribe(_subscription);
    }
}

void BackUpFeedback::OnRollBackedUp(ToiletRollBase& blocker) {
    PlayRecoil();
    if (auto* other = blocker.GetObject().GetComponent<BackUpFeedback>()) {
        other->PlayWiggle();
    }
}

void BackUpFeedback::PlayRecoil() {
    // The floor keeps a duration of 0 from dividing by zero in Evaluate, which must use the same
    // floor for u to start at 0.
    _recoilLeft = std::max(_recoilDuration, 1e-3f);
}

void BackUpFeedback::PlayWiggle() {
    _wiggleLeft = std::max(_wiggleDuration, 1e-3f);
}

void BackUpFeedback::Evaluate() {
    _offset = Engine::Vec3(0.0f);
    _tilt = Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f);
    _scale = Engine::Vec3(1.0f);
    if (_recoilLeft > 0.0f) {
        const float u = 1.0f - _recoilLeft / std::max(_recoilDuration, 1e-3f);
        // At the defaults the offset starts at -0.22 * sin(0.35), about -0.075. The sine's
        // argument stops at 2.5 Pi near u = 0.955, and from there the fade alone brings the offset
        // to 0.
        const float fade = (1.0f - u) * (1.0f - u);
        // Thrown back at once, then a bounce forwards and a smaller one back as it settles.
        _offset.z = -_recoilDistance * std::sin(std::min(u * 2.5f * Pi + 0.35f, 2.5f * Pi)) * fade;
        // Flattened against the roll it hit, then springing long, then round again.
        const float squash = _squash * std::cos(u * 3.0f * Pi) * fade;
        // At u = 0 a squash of 0.22 gives (1.066, 1.11, 0.78); at u = 1/3 the cosine is -1 and z
        // stretches to about 1.098.
        _scale = Engine::Vec3(1.0f + squash * 0.3f, 1.0f + squash * 0.5f, 1.0f - squash);
    }
    if (_wiggleLeft > 0.0f) {
        const float u = 1.0f - _wiggleLeft / std::max(_wiggleDuration, 1e-3f);
        // With 10 degrees and 3 swings the first peak is at u = 1/12, about 9.2 degrees.
        const float angle = _wiggleAngle * std::sin(u * _wiggleSwings * 2.0f * Pi) * (1.0f - u);
        // Rocks about its path's direction, as a roll lying across something does.
        _tilt = glm::angleAxis(glm::radians(angle), Engine::Vec3(0.0f, 0.0f, 1.0f));
    }
}

void BackUpFeedback::LateUpdate() {
    if (!IsPlaying() && !_hasWritten) {
        return;
    }
    const float dt = GetWorld().GetTime().DeltaTime();
    _recoilLeft = std::max(0.0f, _recoilLeft - dt);
    _wiggleLeft = std::max(0.0f, _wiggleLeft - dt);
    Evaluate();
    Apply();
}

void BackUpFeedback::Apply() {
    Engine::SceneObject* model = _model.Get();
    if (model == nullptr) {
        _hasWritten = false;
        return;
    }
    Engine::Transform& t = model->GetTransform();
    // A value that differs from the last one written came from elsewhere and becomes the base.
    // Without this test the effect's own offset would be taken as base and pile up each frame.
    // Each part is tested alone, so an animation may drive just one.
    if (!_hasWritten || t.LocalPosition() != _writtenPosition) {
        _basePosition = t.LocalPosition();
    }
    if (!_hasWritten || t.LocalRotation() != _writtenRotation) {
        _baseRotation = t.LocalRotation();
    }
    if (!_hasWritten || t.LocalScale() != _writtenScale) {
        _baseScale = t.LocalScale();
    }
    if (!IsPlaying()) {
        // Over: the body shows exactly what it showed without the effects.
        t.SetLocalPosition(_basePosition);
        t.SetLocalRotation(_baseRotation);
        t.SetLocalScale(_baseScale);
        _hasWritten = false;
        return;
    }
    _writtenPosition = _basePosition + _offset;
    // Multiplied on the right, the tilt turns about the body's own z axis.
    _writtenRotation = _baseRotation * _tilt;
    _writtenScale = _baseScale * _scale;
    t.SetLocalPosition(_writtenPosition);
    t.SetLocalRotation(_writtenRotation);
    t.SetLocalScale(_writtenScale);
    _hasWritten = true;
}

}  // namespace Gameplay::BaseToiletRoll
