#include "Gameplay/BaseToiletRoll/WithStickman/Stickman.h"

#include "Gameplay/BaseToiletRoll/ToiletRollCollider.h"
#include "Gameplay/BaseToiletRoll/WithStickman/ToiletRollStickman.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenSystem.h"

#include <cmath>

namespace Gameplay::BaseToiletRoll::WithStickman {

void Stickman::VisitFields(Engine::FieldVisitor& v) {
    // Without any of these the figure could not take, carry or deliver a roll.
    v.Field("_animator", _animator, Engine::Required);
    v.Field("_boneGrab", _boneGrab, Engine::Required);
    v.Field("_boneCarry", _boneCarry, Engine::Required);
    v.Field("_transformBioToilet", _transformBioToilet, Engine::Required);
    v.Field("_animatorBioToilet", _animatorBioToilet, Engine::Required);
    v.Field("_particleSystemBioToilet", _particleSystemBioToilet);
    v.Field("_durationWalk", _durationWalk);
}

void Stickman::OnTriggerEnter(Engine::Collider& other) {
    if (_isCollide) {
        return;  // one roll per figure
    }
    const auto* volume = other.GetObject().GetComponent<ToiletRollCollider>();
    auto* roll = volume != nullptr ? dynamic_cast<ToiletRollStickman*>(volume->GetToiletRollBase()) : nullptr;
    // Ordinary rolls pass untouched; so does a roll another figure holds already (two figures
    // meeting one roll in the same physics step would otherwise both pull it).
    // A roll's tap-only volume reaches further than the roll: the figure takes what it touches.
    if (roll == nullptr || roll->TakenBy() != nullptr || volume->IsTapOnly()) {
        return;
    }
    _isCollide = true;
    _toiletRollStickman = roll;
    roll->CollideWithStickman(*this);
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetBool(_hashAnimRollParameter, true);
    }
}

void Stickman::Update() {
    // Nothing to grab before a roll has been taken: a controller that reached "Grab_Roll" by
    // itself has no roll in the hand.
    if (_isGrab || !_isCollide) {
        return;
    }
    Engine::Animator* animator = _animator.Get();
    if (animator == nullptr) {
        return;
    }
    const Engine::AnimatorStateInfo state = animator->GetCurrentStateInfo(0);
    if (state.NameHash != _hashAnimGrab || !std::isfinite(state.NormalizedTime)) {
        return;
    }
    const double frame = std::trunc(static_cast<double>(state.NormalizedTime) * GrabFrames);
    if (frame <= LastFrameBeforeGrab) {
        return;
    }
    _isGrab = true;  // before the call: a roll that cannot be grabbed is not tried every frame
    if (ToiletRollStickman* roll = _toiletRollStickman.Get()) {
        roll->GrabToiletRoll();
    }
}

void Stickman::Walk() {
    Engine::Animator* animator = _animator.Get();
    if (animator == nullptr) {
        return;
    }
    auto& tweens = Engine::Tween::TweenSystem::Of(GetWorld());
    Engine::Transform& model = animator->GetTransform();
    const Engine::Vec3 euler = model.LocalEulerAngles();
    auto turn = tweens.Sequence();
    turn.LinkTo(GetObject());
    turn.Append(tweens.LocalRotate(model, Engine::Vec3(euler.x, euler.y + 180.0f, euler.z), TurnDuration)
                    .SetDelay(TurnDelay));
    Engine::Ref<Stickman> self = this;
    turn.OnComplete([self] {
        if (Stickman* stickman = self.Get()) {
            stickman->WalkToBioToilet();
        }
    });
    // The door opens while the figure turns, so it stands open when the walk begins.
    if (Engine::Animator* cabin = _animatorBioToilet.Get()) {
        cabin->SetBool(_hashAnimOpenBioToilet, true);
    }
    if (Engine::ParticleEffect* puff = _particleSystemBioToilet.Get()) {
        puff->Play();
    }
}

void Stickman::WalkToBioToilet() {
    Engine::Animator* animator = _animator.Get();
    Engine::SceneObject* cabin = _transformBioToilet.Get();
    if (animator == nullptr || cabin == nullptr) {
        return;
    }
    auto& tweens = Engine::Tween::TweenSystem::Of(GetWorld());
    auto walk = tweens.Sequence();
    walk.LinkTo(GetObject());
    walk.Append(
        tweens.LocalMove(animator->GetTransform(), cabin->GetTransform().LocalPosition(), _durationWalk));
    Engine::Ref<Stickman> self = this;
    walk.OnComplete([self] {
        if (Stickman* stickman = self.Get()) {
            stickman->ArriveAtBioToilet();
        }
    });
}

void Stickman::ArriveAtBioToilet() {
    _hasArrived = true;
    if (Engine::Animator* cabin = _animatorBioToilet.Get()) {
        cabin->SetBool(_hashAnimOpenBioToilet, false);
    }
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetBool(_hashAnimHappyParameter, true);
    }
    if (ToiletRollStickman* roll = _toiletRollStickman.Get()) {
        roll->CarriedIntoBioToilet();
    }
}

}  // namespace Gameplay::BaseToiletRoll::WithStickman
