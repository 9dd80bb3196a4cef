/*
 * Carries out the last step of an ordinary roll, reached through ToiletRollBase::FinishAnimRolling
 * once the main volume is no longer a trigger: the body goes to physics first, then the coin
 * plays, then the controller is told.
 */
#include "Gameplay/BaseToiletRoll/ToiletRoll.h"

#include "Services/StaticData/IStaticDataService.h"

#include "Gameplay/BaseToiletRoll/Coin.h"
#include "Gameplay/BaseToiletRoll/ToiletRollsController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

#include <stdexcept>

namespace Gameplay::BaseToiletRoll {

void ToiletRoll::FinishRolling() {
    const std::string& name = GetObject().Name();
    // Without injected settings both impulses are zero, so the body is released but not thrown.
    const float forward = _dataAnimationSettings ? _dataAnimationSettings->ForceFinishRollingForward : 0.0f;
    const float up = _dataAnimationSettings ? _dataAnimationSettings->ForceFinishRollingUp : 0.0f;
    // Kinematic off first: a kinematic body ignores impulses.
    _rigidbody->SetIsKinematic(false);
    const Engine::Transform& transform = GetTransform();
    _rigidbody->AddForce(-(transform.Forward() * forward), Engine::ForceMode::Impulse);
    _rigidbody->AddForce(transform.Up() * up, Engine::ForceMode::Impulse);
    if (Coin* coin = _coin.Get()) {
        coin->PlayAnim();
    }
    // Tested only after the impulses and the coin's animation, so both have already been started
    // when this throws.
    if (!_toiletRollsController) {
        throw std::runtime_error(
            "roll '" + name +
            "' finished but no rolls controller gathered it: it must be a direct child of one");
    }
    _toiletRollsController->AddCoin();
    _toiletRollsController->FinishRolling();
}

}  // namespace Gameplay::BaseToiletRoll
