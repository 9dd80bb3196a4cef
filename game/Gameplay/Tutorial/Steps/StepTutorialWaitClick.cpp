#include "Gameplay/Tutorial/Steps/StepTutorialWaitClick.h"

#include "Gameplay/BaseToiletRoll/ToiletRollBase.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"

namespace Gameplay::Tutorial::Steps {

void StepTutorialWaitClick::VisitFields(Engine::FieldVisitor& v) {
    BaseStepTutorial::VisitFields(v);
    v.Field("_additionalUI", _additionalUI);
    v.Field("_durationFadeOn", _durationFadeOn);
    v.Field("_durationFadeOff", _durationFadeOff);
    v.Field("_disabledObjects", _disabledObjects);
    v.Field("_target", _target, Engine::Required);
}

void StepTutorialWaitClick::StartStep() {
    BaseToiletRoll::ToiletRollBase* target = _target.Get();
    if (target == nullptr) {
        // Checked before anything is blocked: a step that nothing can finish must not leave the
        // other rolls switched off for the rest of the level.
        Engine::Log::Error(
            "Tutorial step '{}' has no target roll: nothing is blocked and the tutorial stops here",
            GetObject().Name());
        return;
    }
    BaseStepTutorial::StartStep();
    for (const auto& ref : _disabledObjects) {
        if (BaseToiletRoll::ToiletRollBase* roll = ref.Get()) {
            roll->SetIsActiveClick(false);
        }
    }
    // After the list, so that a target that is also listed stays clickable.
    target->SetIsActiveClick(true);
    target->OnClick.Subscribe(this, &StepTutorialWaitClick::FinishStep);
    _listeningTo = target;
    _isWaiting = true;
    if (Engine::CanvasGroup* panel = _additionalUI.Get()) {
        panel->GetObject().SetActive(true);
        // Fire and forget: dies with the panel, nothing waits for it.
        Engine::Tween::TweenSystem::Of(GetWorld()).Fade(*panel, 1.0f, _durationFadeOn);
    }
}

void StepTutorialWaitClick::FinishStep() {
    // First, so that the step finishes at most once per start.
    StopListening();
    for (const auto& ref : _disabledObjects) {
        if (BaseToiletRoll::ToiletRollBase* roll = ref.Get()) {
            roll->SetIsActiveClick(true);
        }
    }
    if (Engine::CanvasGroup* panel = _additionalUI.Get()) {
        Engine::Ref<Engine::CanvasGroup> fading = panel;
        Engine::Tween::TweenSystem::Of(GetWorld()).Fade(*panel, 0.0f, _durationFadeOff).OnComplete([fading] {
            if (Engine::CanvasGroup* done = fading.Get()) {
                done->GetObject().SetActive(false);
            }
        });
    }
    BaseStepTutorial::FinishStep();
}

void StepTutorialWaitClick::OnDestroy() {
    StopListening();
}

void StepTutorialWaitClick::StopListening() {
    if (BaseToiletRoll::ToiletRollBase* roll = _listeningTo.Get()) {
        roll->OnClick.Unsubscribe(this, &StepTutorialWaitClick::FinishStep);
    }
    _listeningTo = nullptr;
    _isWaiting = false;
}

}  // namespace Gameplay::Tutorial::Steps
