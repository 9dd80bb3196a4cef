#include "Gameplay/BaseToiletRoll/ToiletRollCollider.h"

#include "Gameplay/BaseToiletRoll/ToiletRollBase.h"
#include "Gameplay/BaseToiletRoll/ToiletRollSounds.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace Gameplay::BaseToiletRoll {

void ToiletRollCollider::Construct(ToiletRollBase& toiletRoll) {
    _toiletRoll = &toiletRoll;
}

void ToiletRollCollider::ClickHandler() {
    if (ToiletRollBase* roll = _toiletRoll.Get()) {
        roll->Tap();
    }
}

void ToiletRollCollider::OnTriggerStay(Engine::Collider& other) {
    ToiletRollBase* roll = _toiletRoll.Get();
    if (roll == nullptr || !roll->IsRolling()) {
        return;
    }
    const auto* otherCollider = other.GetObject().GetComponent<ToiletRollCollider>();
    if (otherCollider == nullptr) {
        return;
    }
    ToiletRollBase* otherRoll = otherCollider->GetToiletRollBase();
    if (otherRoll == nullptr) {
        return;
    }
    // A finished roll is on its way off the table: it must not back up (its click would count as
    // a tap, finishing a tutorial step), and flying over a roll must not make that one back up.
    if (roll->IsFinish() || otherRoll->IsFinish()) {
        return;
    }
    // The rolls' own heights, not the volumes': a roll stacked higher rests higher, wherever its
    // body has rolled to. Equal heights never react, so a roll's own volumes leave it alone.
    if (otherRoll->GetTransform().LocalPosition().y > roll->GetTransform().LocalPosition().y) {
        roll->CollideWithOtherToiletRoll();
        // It went back: the roll it ran into wobbles on its perch.
        if (!roll->IsRolling()) {
            if (roll->OnBackUp.HasSubscribers()) {
                roll->OnBackUp.Raise(*otherRoll);
            }
            if (auto* sounds = otherRoll->GetObject().GetComponent<ToiletRollSounds>()) {
                sounds->PlayBlocked();
            }
        }
    }
}

}  // namespace Gameplay::BaseToiletRoll
