#include "Gameplay/BaseToiletRoll/ToiletRollCollider.h"

#include "Gameplay/BaseToiletRoll/ToiletRollBase.h"
#include "Gameplay/BaseToiletRoll/ToiletRollSounds.h"
#include "engine/core/Fields.h"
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

void ToiletRollCollider::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_tapOnly", _tapOnly);
}

void ToiletRollCollider::Update() {
    if (!_tapOnly) {
        return;
    }
    const ToiletRollBase* roll = _toiletRoll.Get();
    // A roll whose main volume is off (a stick figure holds it) takes no taps at all.
    const Engine::Collider* main = roll != nullptr ? roll->MainCollider() : nullptr;
    const bool rollsForwards = main != nullptr && main->IsActiveAndEnabled() && roll->IsActiveClick() &&
                               roll->IsRolling() && !roll->IsFinish();
    // Only the volumes on this object: the main volume is another object's. By index, so that a
    // frame of a full table makes no list per roll.
    Engine::SceneObject& object = GetObject();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* volume = dynamic_cast<Engine::Collider*>(&object.ComponentAt(i));
        if (volume != nullptr && volume->Enabled() != rollsForwards) {
            volume->SetEnabled(rollsForwards);
        }
    }
}

void ToiletRollCollider::OnTriggerStay(Engine::Collider& other) {
    ToiletRollBase* roll = _toiletRoll.Get();
    if (_tapOnly || roll == nullptr || !roll->IsRolling()) {
        return;
    }
    const auto* otherCollider = other.GetObject().GetComponent<ToiletRollCollider>();
    if (otherCollider == nullptr || otherCollider->IsTapOnly()) {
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
