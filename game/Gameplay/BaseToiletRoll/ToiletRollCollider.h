#pragma once
// Sits on each of a roll's collision volumes so that a tap or a contact on the volume reaches
// the roll. Of two rolls touching, only the lower one reacts (it backs up); a contact in which
// either roll has finished changes nothing.
//
// A tap-only volume (_tapOnly) is a larger one around a roll and the paper just behind it: it is
// there only while the roll rolls forwards, so that a tap near a moving roll sends it back, and
// contacts (between rolls, with stick figures) never see it, so the back-up stays exactly as the
// main volume makes it. A resting roll has none, so taps on a resting stack reach the same roll.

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

    bool IsTapOnly() const { return _tapOnly; }
    // A tap-only volume follows its roll: on while it rolls forwards, off otherwise.
    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<ToiletRollBase> _toiletRoll;
    bool _tapOnly = false;
};

}  // namespace Gameplay::BaseToiletRoll
