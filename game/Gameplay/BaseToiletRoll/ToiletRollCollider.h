#pragma once
// Sits on each of a roll's collision volumes so that a tap or a contact on the volume reaches
// the roll. Of two rolls touching, only the lower one reacts (it backs up); a contact in which
// either roll has finished changes nothing.

#include "Gameplay/BaseInputHandler/IClickHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Gameplay::BaseToiletRoll {

class ToiletRollBase;

class ToiletRollCollider final : public Engine::Component, public BaseInputHandler::IClickHandler {
public:
    // Called by the roll when the rolls controller connects it.
    void Construct(ToiletRollBase& toiletRoll);
    // The roll this volume belongs to; nullptr until connected.
    ToiletRollBase* GetToiletRollBase() const { return _toiletRoll.Get(); }

    void ClickHandler() override;
    // The contact test, every physics step while this volume overlaps another and one of the two
    // is a trigger.
    void OnTriggerStay(Engine::Collider& other) override;

private:
    Engine::Ref<ToiletRollBase> _toiletRoll;
};

}  // namespace Gameplay::BaseToiletRoll
