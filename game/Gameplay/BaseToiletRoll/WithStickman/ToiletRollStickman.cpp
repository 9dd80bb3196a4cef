#include "Gameplay/BaseToiletRoll/WithStickman/ToiletRollStickman.h"

#include "Gameplay/BaseToiletRoll/Coin.h"
#include "Gameplay/BaseToiletRoll/ToiletRollsController.h"
#include "Gameplay/BaseToiletRoll/WithStickman/Stickman.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

#include <stdexcept>

namespace Gameplay::BaseToiletRoll::WithStickman {

void ToiletRollStickman::CollideWithStickman(Stickman& stickman) {
    _stickman = &stickman;
    // A roll caught after it had finished was counted for the win already; one still unrolling
    // holds the win back until it is in the cabin.
    _isOnItsWayToBioToilet = !IsFinish();
    if (_rigidbody) {
        _rigidbody->SetIsKinematic(true);
    }
    // In the figure's hands the roll is out of play: a tap would otherwise send it back along its
    // path inside the hand, and a roll it passes would make it back up.
    for (const auto& volume : Colliders()) {
        if (Engine::Collider* collider = volume.Get()) {
            collider->SetEnabled(false);
        }
    }
    // The paper it has laid stays on the table.
    LeaveTrailOnTable();
    Engine::Transform& transform = GetTransform();
    if (Engine::SceneObject* hand = stickman.BoneGrab()) {
        transform.SetParent(&hand->GetTransform(), Engine::KeepWorld::Yes);
    }
}

void ToiletRollStickman::GrabToiletRoll() {
    Stickman* stickman = _stickman.Get();
    if (stickman == nullptr) {
        return;
    }
    if (Engine::SceneObject* carry = stickman->BoneCarry()) {
        GetTransform().SetParent(&carry->GetTransform(), Engine::KeepWorld::Yes);
    }
    stickman->Walk();
}

void ToiletRollStickman::CarriedIntoBioToilet() {
    if (!_isOnItsWayToBioToilet) {
        return;
    }
    _isOnItsWayToBioToilet = false;
    // Still unrolling in the hand: its own finish will run the test.
    if (IsFinish()) {
        TestWin();
    }
}

void ToiletRollStickman::FinishRolling() {
    // A carried roll stays in the hand: the finishing impulses would throw it out of it.
    if (_stickman == nullptr) {
        ThrowOff();
    }
    if (Coin* coin = _coin.Get()) {
        coin->PlayAnim();
    }
    if (!_toiletRollsController) {
        throw std::runtime_error(
            "roll '" + GetObject().Name() +
            "' finished but no rolls controller gathered it: it must be a direct child of one");
    }
    _toiletRollsController->AddCoin();
    if (!_isOnItsWayToBioToilet) {
        TestWin();
    }
}

void ToiletRollStickman::ThrowOff() {
    const float forward = _dataAnimationSettings ? _dataAnimationSettings->ForceFinishRollingForward : 0.0f;
    const float up = _dataAnimationSettings ? _dataAnimationSettings->ForceFinishRollingUp : 0.0f;
    // Kinematic off first: a kinematic body ignores impulses.
    _rigidbody->SetIsKinematic(false);
    const Engine::Transform& transform = GetTransform();
    _rigidbody->AddForce(-(transform.Forward() * forward), Engine::ForceMode::Impulse);
    _rigidbody->AddForce(transform.Up() * up, Engine::ForceMode::Impulse);
}

void ToiletRollStickman::TestWin() {
    if (ToiletRollsController* controller = _toiletRollsController.Get()) {
        controller->FinishRolling();
    }
}

}  // namespace Gameplay::BaseToiletRoll::WithStickman
