#pragma once
// A stick figure standing on the table beside its cabin. It waits for a stickman roll to touch
// it, takes the roll, grabs it at frame 17 of its 39-frame "Grab_Roll", turns round, opens the
// cabin with a puff, walks the roll in and ends happy as the door closes. Ordinary rolls pass it
// untouched, and it takes one roll only.
//
// Its model (the node of _animator) is what turns and walks; the cabin's local position, in the
// same parent as the model, is where the walk ends. The grab and the walk are tween sequences
// tied to the figure's object, so a level torn down mid-way runs none of their completions.

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace Engine {
class ParticleEffect;
class SceneObject;
}  // namespace Engine

namespace Gameplay::BaseToiletRoll::WithStickman {

class ToiletRollStickman;

class Stickman final : public Engine::Component {
public:
    // "Grab_Roll" is 39 frames long; the hand closes on the roll at frame 17.
    static constexpr int GrabFrames = 39;
    static constexpr int LastFrameBeforeGrab = 16;
    static constexpr float TurnDelay = 0.2f;
    static constexpr float TurnDuration = 0.5f;

    // Where the roll is held from the moment it is taken until the hand closes; nullptr if unset.
    Engine::SceneObject* BoneGrab() const { return _boneGrab.Get(); }
    // Where the roll is carried from the grab frame on; nullptr if unset.
    Engine::SceneObject* BoneCarry() const { return _boneCarry.Get(); }

    // The turn (after 0.2 s, over 0.5 s, the short way), then the walk to the cabin over
    // _durationWalk; the cabin opens and puffs at once.
    void Walk();

    // Waiting, holding, carrying, arrived: what the figure has done so far.
    bool IsCollide() const { return _isCollide; }
    bool IsGrab() const { return _isGrab; }
    bool HasArrived() const { return _hasArrived; }
    ToiletRollStickman* TakenRoll() const { return _toiletRollStickman.Get(); }
    float DurationWalk() const { return _durationWalk; }
    Engine::Animator* Model() const { return _animator.Get(); }
    Engine::Animator* BioToiletAnimator() const { return _animatorBioToilet.Get(); }
    Engine::SceneObject* BioToilet() const { return _transformBioToilet.Get(); }

    void OnTriggerEnter(Engine::Collider& other) override;
    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void WalkToBioToilet();
    void ArriveAtBioToilet();

    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::SceneObject> _boneGrab;
    Engine::Ref<Engine::SceneObject> _boneCarry;
    Engine::Ref<Engine::SceneObject> _transformBioToilet;
    Engine::Ref<Engine::Animator> _animatorBioToilet;
    Engine::Ref<Engine::ParticleEffect> _particleSystemBioToilet;
    float _durationWalk = 2.0f;
    const std::int32_t _hashAnimRollParameter = Engine::Animator::StringToHash("Roll");
    const std::int32_t _hashAnimHappyParameter = Engine::Animator::StringToHash("Happy");
    const std::int32_t _hashAnimOpenBioToilet = Engine::Animator::StringToHash("Open");
    const std::int32_t _hashAnimGrab = Engine::Animator::StringToHash("Grab_Roll");
    bool _isCollide = false;
    bool _isGrab = false;
    bool _hasArrived = false;
    Engine::Ref<ToiletRollStickman> _toiletRollStickman;
};

}  // namespace Gameplay::BaseToiletRoll::WithStickman
