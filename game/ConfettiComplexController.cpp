/*
 * Plays one effect at once and queues three more by name through Invoke, so one ActivateConfetti
 * call runs the whole burst. OnEnable can lead into that call, and the call can itself set off
 * OnEnable; _switchingOn keeps the burst single. Every effect goes through Play, which skips an
 * empty reference.
 */
#include "ConfettiComplexController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleEffect.h"

void ConfettiComplexController::DescribeType(Engine::ComponentType<ConfettiComplexController>& type) {
    // ActivateConfetti passes these same strings to Invoke, so a rename has to change both places.
    type.Invokable("FirstExplose", &ConfettiComplexController::FirstExplose);
    type.Invokable("SecondExplose", &ConfettiComplexController::SecondExplose);
    type.Invokable("ThirdExplose", &ConfettiComplexController::ThirdExplose);
}

void ConfettiComplexController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_common", _common);
    v.Field("_firstExplose", _firstExplose);
    v.Field("_secondExplose", _secondExplose);
    v.Field("_thirdExplose", _thirdExplose);
    v.Field("_delayFirstExplose", _delayFirstExplose);
    v.Field("_delaySecondExplose", _delaySecondExplose);
    v.Field("_delayThirdExplose", _delayThirdExplose);
    v.Field("_activateOnEnable", _activateOnEnable);
}

void ConfettiComplexController::OnEnable() {
    if (_activateOnEnable) {
        ActivateConfetti();
    }
}

void ConfettiComplexController::ActivateConfetti() {
    // Switching an inactive object on enables this component, and with _activateOnEnable that
    // OnEnable comes back here: the burst must still go off once, not twice.
    if (_switchingOn) {
        return;
    }
    // Raised only around SetActive: the nested call returns early and this outer one goes on to
    // play.
    _switchingOn = true;
    GetObject().SetActive(true);
    _switchingOn = false;
    Play(_common);
    // The delays run side by side, not end to end: the defaults 0.2, 0.3 and 0.4 put the bursts
    // 0.1 seconds apart.
    Invoke("FirstExplose", _delayFirstExplose);
    Invoke("SecondExplose", _delaySecondExplose);
    Invoke("ThirdExplose", _delayThirdExplose);
}

void ConfettiComplexController::FirstExplose() {
    Play(_firstExplose);
}

void ConfettiComplexController::SecondExplose() {
    Play(_secondExplose);
}

void ConfettiComplexController::ThirdExplose() {
    Play(_thirdExplose);
}

void ConfettiComplexController::Play(const Engine::Ref<Engine::ParticleEffect>& effect) {
    if (Engine::ParticleEffect* e = effect.Get()) {
        e->Play();
    }
}
