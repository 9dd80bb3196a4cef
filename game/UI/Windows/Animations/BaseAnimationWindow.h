#pragma once
// One piece of a window's show or close animation (a fade, a scale). A new Show or Close kills the
// running sequence without completing it, so the latest request wins and an interrupted one never
// reports completion.

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/tween/SequenceHandle.h"

#include <functional>

namespace UI::Windows::Animations {

class BaseAnimationWindow : public Engine::Component {
public:
    virtual void Show(std::function<void()> onComplete) = 0;
    virtual void Close(std::function<void()> onComplete) = 0;

    void VisitFields(Engine::FieldVisitor& v) override;

    // The sequence started by the latest Show or Close (empty before the first).
    const Engine::Tween::SequenceHandle& Sequence() const { return _sequence; }

protected:
    // Kills the running sequence, then builds the new one: a pause of _delay, then tween, eased
    // by the authored curve; completion calls onComplete; the sequence dies with linkedObject.
    void Play(Engine::Tween::TweenHandle tween, std::function<void()> onComplete,
              const Engine::Trackable& linkedObject);

    float _duration = 0.3f;
    float _delay = 0.0f;
    Engine::Curve _animationCurve;
    Engine::Tween::SequenceHandle _sequence;
};

}  // namespace UI::Windows::Animations
