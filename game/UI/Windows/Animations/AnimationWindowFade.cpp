/*
 * Show and Close are the same fade towards two different opacities. FadeTo creates the tween with
 * the inherited duration, and the base class's Play then adds the delay, the curve and the
 * completion callback and replaces whatever this piece was still playing.
 */
#include "UI/Windows/Animations/AnimationWindowFade.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"

namespace UI::Windows::Animations {

void AnimationWindowFade::VisitFields(Engine::FieldVisitor& v) {
    // Without the base call, authored values for the duration, delay and curve would not be
    // visited.
    BaseAnimationWindow::VisitFields(v);
    v.Field("_target", _target, Engine::Required);
    v.Field("_showValue", _showValue);
    v.Field("_closeValue", _closeValue);
}

void AnimationWindowFade::Show(std::function<void()> onComplete) {
    FadeTo(_showValue, std::move(onComplete));
}

void AnimationWindowFade::Close(std::function<void()> onComplete) {
    FadeTo(_closeValue, std::move(onComplete));
}

void AnimationWindowFade::FadeTo(float value, std::function<void()> onComplete) {
    // The group is needed from here on, which is why VisitFields marks _target as required while
    // the two opacities may keep their defaults.
    Engine::CanvasGroup& target = *_target;
    auto& tweens = Engine::Tween::TweenSystem::Of(GetWorld());
    // Tied to the object that carries this fade.
    Play(tweens.Fade(target, value, _duration), std::move(onComplete), GetObject());
}

}  // namespace UI::Windows::Animations
