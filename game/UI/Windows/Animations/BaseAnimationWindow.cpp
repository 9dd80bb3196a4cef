/*
 * Plays a tween made by a derived class as one sequence: the delay, then the tween, then the
 * callback. _sequence holds the current run, so each component has at most one going.
 */
#include "UI/Windows/Animations/BaseAnimationWindow.h"

#include "engine/core/Fields.h"
#include "engine/tween/TweenSystem.h"

namespace UI::Windows::Animations {

void BaseAnimationWindow::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_duration", _duration);
    v.Field("_delay", _delay);
    v.Field("_animationCurve", _animationCurve);
}

void BaseAnimationWindow::Play(Engine::Tween::TweenHandle tween, std::function<void()> onComplete,
                               const Engine::Trackable& linkedObject) {
    Engine::Tween::TweenSystem& tweens = Engine::Tween::TweenSystem::Of(GetWorld());
    // Ends the previous run first, so a Close that comes during a Show does not compete with it
    // for the same value.
    _sequence.Kill();
    _sequence = tweens.Sequence();
    // The delay is a nested sequence of its own: with a delay of 0.5 and a duration of 1, the
    // tween starts at 0.5 and completes at 1.5.
    Engine::Tween::SequenceHandle pause = tweens.Sequence();
    pause.AppendInterval(_delay);
    _sequence.Append(pause);
    // A window authored without a curve keeps the library's default ease.
    if (!_animationCurve.Empty()) {
        tween.SetEase(_animationCurve);
    }
    _sequence.Append(tween);
    _sequence.OnComplete([onComplete = std::move(onComplete)] {
        // AnimationWindowController passes an empty function to pieces before the last, and
        // calling an empty std::function throws.
        if (onComplete) {
            onComplete();
        }
    });
    _sequence.LinkTo(linkedObject);
}

}  // namespace UI::Windows::Animations
