#pragma once
// What a back-up looks like, beside a roll on its object. It listens to the roll's OnBackUp and
// changes nothing of the roll's rules: the roll that ran into a higher roll recoils and bounces
// back with a squash, and the roll that blocked it rocks on its perch, so that a player sees at
// once why the tap did not send the roll on its way, also when the back-step itself cannot move
// the roll (a block at the very start of its path).
//
// Both effects move only the roll's visible body (_model, the "Model" object), on top of whatever
// the animation put there: they are written after the animators and taken back when they end.
// Every figure is authored, so the feel is tuned in content.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class SceneObject;
}

namespace Gameplay::BaseToiletRoll {

class ToiletRollBase;

class BackUpFeedback final : public Engine::Component {
public:
    // The roll ran into a higher one: recoil along its path and squash.
    void PlayRecoil();
    // A lower roll ran into this one: rock from side to side.
    void PlayWiggle();
    bool IsPlaying() const { return _recoilLeft > 0.0f || _wiggleLeft > 0.0f; }

    // The offset, rotation and scale the effects add to the body this frame (rest: 0, none, 1).
    Engine::Vec3 CurrentOffset() const { return _offset; }
    Engine::Quat CurrentTilt() const { return _tilt; }
    Engine::Vec3 CurrentScale() const { return _scale; }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void OnRollBackedUp(ToiletRollBase& blocker);
    void Evaluate();
    void Apply();

    Engine::Ref<Engine::SceneObject> _model;
    float _recoilDistance = 0.22f;  // world units back along the path at the strongest
    float _recoilDuration = 0.45f;  // seconds
    float _squash = 0.22f;          // the share the body shortens along its path on impact
    float _wiggleAngle = 10.0f;     // degrees of rocking at the start
    float _wiggleDuration = 0.55f;  // seconds
    float _wiggleSwings = 3.0f;     // full swings in that time

    Engine::Ref<ToiletRollBase> _roll;
    Engine::SubscriptionId _subscription = 0;
    float _recoilLeft = 0.0f;
    float _wiggleLeft = 0.0f;
    Engine::Vec3 _offset{0.0f};
    Engine::Quat _tilt{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Vec3 _scale{1.0f};
    // What the body showed before the effects were added, and what they wrote over it; a later
    // write by someone else (the animation) becomes the new base.
    bool _hasWritten = false;
    Engine::Vec3 _basePosition{0.0f};
    Engine::Quat _baseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Vec3 _baseScale{1.0f};
    Engine::Vec3 _writtenPosition{0.0f};
    Engine::Quat _writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Vec3 _writtenScale{1.0f};
};

}  // namespace Gameplay::BaseToiletRoll
