#pragma once
// A step that waits for one roll to be tapped. While it waits, the rolls it lists ignore taps and
// contacts, its target stays clickable (even when it is in the list), its guidance shows and its
// panel, if it has one, fades in. The target's click finishes it: the listed rolls are released,
// the panel fades out (and switches off when the fade is over, whatever runs by then) and the next
// step starts in the same call, so the tap that ends one step already meets the next one's rules.

#include "Gameplay/Tutorial/Steps/BaseStepTutorial.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine {
class CanvasGroup;
}

namespace Gameplay::BaseToiletRoll {
class ToiletRollBase;
}

namespace Gameplay::Tutorial::Steps {

class StepTutorialWaitClick final : public BaseStepTutorial {
public:
    // The content reader refuses a step without a target; one whose target is gone (destroyed, or
    // never set in code) is logged with the step's name, blocks nothing and shows nothing, so the
    // level stays playable; the tutorial stops there.
    void StartStep() override;
    // Runs from the target's OnClick, inside the roll's click path.
    void FinishStep() override;

    bool IsWaiting() const { return _isWaiting; }
    BaseToiletRoll::ToiletRollBase* Target() const { return _target.Get(); }
    const std::vector<Engine::Ref<BaseToiletRoll::ToiletRollBase>>& DisabledObjects() const {
        return _disabledObjects;
    }
    Engine::CanvasGroup* AdditionalUI() const { return _additionalUI.Get(); }

    // A step destroyed while it waits (its level torn down) stops listening to its target.
    void OnDestroy() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void StopListening();

    Engine::Ref<Engine::CanvasGroup> _additionalUI;
    float _durationFadeOn = 0.0f;
    float _durationFadeOff = 0.0f;
    std::vector<Engine::Ref<BaseToiletRoll::ToiletRollBase>> _disabledObjects;
    Engine::Ref<BaseToiletRoll::ToiletRollBase> _target;
    // The roll whose OnClick this step listens to, kept so that it unsubscribes from the same one.
    Engine::Ref<BaseToiletRoll::ToiletRollBase> _listeningTo;
    bool _isWaiting = false;
};

}  // namespace Gameplay::Tutorial::Steps
