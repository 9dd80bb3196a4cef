/*
 * Show and Close choose a scale and ScaleTo does the rest: it creates a tween on the target's
 * transform and passes it to the base class's Play, which puts the delay before it, applies the
 * curve and reports completion. A new call replaces the one still playing on this component.
 */
#include "UI/Windows/Animations/AnimationWindowShowScale.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenSystem.h"

namespace UI::Windows::Animations {

void AnimationWindowShowScale::VisitFields(Engine::FieldVisitor& v) {
    // The base class visits the duration, delay and curve, which ScaleTo and Play use.
    BaseAnimationWindow::VisitFields(v);
    v.Field("_target", _target, Engine::Required);
    v.Field("_showScale", _showScale);
    v.Field("_closedScale", _closedScale);
}

void AnimationWindowShowScale::Show(std::function<void()> onComplete) {
    ScaleTo(_showScale, std::move(onComplete));
}

void AnimationWindowShowScale::Close(std::function<void()> onComplete) {
    ScaleTo(_closedScale, std::move(onComplete));
}

void AnimationWindowShowScale::ScaleTo(Engine::Vec3 scale, std::function<void()> onComplete) {
    // Both the tween and its link need this object, hence the Required mark on _target.
    Engine::SceneObject& target = *_target;
    auto& tweens = Engine::Tween::TweenSystem::Of(GetWorld());
    // Tied to the scaled object, not to the one that carries this component.
    Play(tweens.Scale(target.GetTransform(), scale, _duration), std::move(onComplete), target);
}

}  // namespace UI::Windows::Animations
