#include "Gameplay/BaseToiletRoll/ToiletRollBase.h"

#include "engine/platform/IHaptics.h"

#include "Gameplay/BaseToiletRoll/Coin.h"
#include "Gameplay/BaseToiletRoll/ToiletRollAnimation.h"
#include "Gameplay/BaseToiletRoll/ToiletRollCollider.h"
#include "Gameplay/BaseToiletRoll/ToiletRollSounds.h"
#include "Gameplay/BaseToiletRoll/ToiletRollsController.h"
#include "Services/StaticData/IStaticDataService.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

#include <cassert>

namespace Gameplay::BaseToiletRoll {

void ToiletRollBase::VisitFields(Engine::FieldVisitor& v) {
    // A roll cannot roll without its animation, be thrown without its body, or be tapped and
    // finish without its volumes (the main one first).
    v.Field("_animation", _animation, Engine::Required);
    v.Field("_rigidbody", _rigidbody, Engine::Required);
    v.Field("_coin", _coin);
    v.Field("_colliders", _colliders, Engine::Required);
    v.Field("_trail", _trail);
}

bool ToiletRollBase::IsFinish() const {
    return _animation && _animation->IsFinish();
}

bool ToiletRollBase::IsRolling() const {
    return _animation && _animation->IsRolling();
}

void ToiletRollBase::Construct(Services::StaticData::IStaticDataService& staticDataService) {
    _dataAnimationSettings = staticDataService.DataToiletRollAnimationSettings();
}

void ToiletRollBase::Construct(ToiletRollsController& toiletRollsController) {
    _toiletRollsController = &toiletRollsController;
    if (_animation) {
        _animation->SetToiletRoll(*this);
    }
    for (const auto& volume : _colliders) {
        if (Engine::Collider* collider = volume.Get()) {
            if (auto* rollCollider = collider->GetObject().GetComponent<ToiletRollCollider>()) {
                rollCollider->Construct(*this);
            }
        }
    }
}

void ToiletRollBase::ClickHandler() {
    if (!_isActiveClick) {
        return;
    }
    if (_animation) {
        _animation->PlayAnim();
    }
    if (OnClick.HasSubscribers()) {
        OnClick.Raise();
    }
}

void ToiletRollBase::Tap() {
    if (_isActiveClick && !IsFinish()) {
        if (auto* sounds = GetObject().GetComponent<ToiletRollSounds>()) {
            sounds->PlayTap();
        }
    }
    ClickHandler();
}

void ToiletRollBase::CollideWithOtherToiletRoll() {
    // A blocked roll would otherwise vibrate and move its rest point again on every physics step
    // of the contact while its click path refuses the reversal.
    if (!_isActiveClick) {
        return;
    }
    const bool wasGoingForwards = IsRolling() && !IsFinish();
    if (_playMediumImpact) {
        _playMediumImpact();
    } else if (Engine::IHaptics* haptics = Engine::IHaptics::Of(GetWorld())) {
        haptics->PlayPreset(Engine::HapticPreset::MediumImpact);
    }
    if (_animation) {
        _animation->SetNewStartFrame();
    }
    ClickHandler();
    if (wasGoingForwards && !IsRolling()) {
        if (auto* sounds = GetObject().GetComponent<ToiletRollSounds>()) {
            sounds->PlayBackUp();
        }
    }
}

void ToiletRollBase::FinishAnimRolling() {
    // The main volume is what physics throws; the others only mattered for taps and contacts.
    // Content always gives one (a required field); a roll made in code without any has none to throw.
    assert(!_colliders.empty() && "a roll needs its main collider first in _colliders");
    if (_colliders.empty()) {
        return;
    }
    for (std::size_t i = 1; i < _colliders.size(); ++i) {
        if (Engine::Collider* extra = _colliders[i].Get()) {
            extra->SetEnabled(false);
        }
    }
    _colliders.front()->SetIsTrigger(false);
    // Only the empty roll flies: its paper stays on the table.
    LeaveTrailOnTable();
    FinishRolling();
}

void ToiletRollBase::LeaveTrailOnTable() {
    Engine::SceneObject* trail = _trail.Get();
    Engine::Transform& transform = GetTransform();
    if (trail != nullptr && trail->GetTransform().IsChildOf(transform)) {
        trail->GetTransform().SetParent(transform.Parent(), Engine::KeepWorld::Yes);
    }
}

}  // namespace Gameplay::BaseToiletRoll
