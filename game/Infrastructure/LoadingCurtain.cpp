#include "Infrastructure/LoadingCurtain.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace Infrastructure {

void LoadingCurtain::Awake() {
    GetObject().MarkSurviveSceneChange();
}

void LoadingCurtain::OnDisable() {
    ReleaseScene();
}

void LoadingCurtain::HoldScene() {
    if (auto* renderer = GetWorld().FindModule<Engine::Renderer>()) {
        renderer->HoldScene();
    }
}

void LoadingCurtain::ReleaseScene() {
    if (auto* renderer = GetWorld().FindModule<Engine::Renderer>()) {
        renderer->ReleaseScene();
    }
}

void LoadingCurtain::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_curtain", _curtain, Engine::Required);
    v.Field("_durationFade", _durationFade);
}

void LoadingCurtain::Show() {
    StartDoFade(1.0f);
}

void LoadingCurtain::Hide() {
    StartDoFade(0.0f);
}

void LoadingCurtain::StartDoFade(float value) {
    // Two running fades would overwrite each other's _pastTime and _startAlpha, so the old one
    // stops first.
    if (_coroutine && GetWorld().Routines().IsRunning(_coroutine)) {
        StopRoutine(_coroutine);
    }
    _coroutine = StartRoutine(DoFade(value));
}

Engine::Routine LoadingCurtain::DoFade(float value) {
    auto curtain = [this]() -> Engine::CanvasGroup& { return *_curtain; };
    // A fade-out lets touches through from its first step, not from its end.
    curtain().SetCatchesTouches(value == 1.0f);
    _pastTime = 0.0f;
    _startAlpha = curtain().Alpha();
    // What the curtain fades over is shown as a still, so that a fade frame costs the overlay and
    // not the scene. A fade-out from the opaque curtain (a level just built under it) holds from
    // this first step, where its still is drawn under the curtain, until its end or the first
    // touch, so that what the touch starts is seen at once. A fade-in holds once the curtain hides
    // half of the scene: what moves in the open (the win's confetti) is seen moving until then.
    const bool fadeIn = value >= 1.0f;
    bool holding = !fadeIn && _startAlpha >= 1.0f;
    if (holding) {
        HoldScene();
    } else {
        ReleaseScene();
    }
    for (;;) {
        if (holding && !fadeIn && Engine::Input::Of(GetWorld()).TouchCount() > 0) {
            holding = false;
            ReleaseScene();
        }
        if (!(_pastTime < _durationFade)) {
            curtain().SetAlpha(value);
            ReleaseScene();
            co_return;
        }
        const float t = std::clamp(_pastTime / _durationFade, 0.0f, 1.0f);
        const float alpha = _startAlpha + t * (value - _startAlpha);
        curtain().SetAlpha(alpha);
        if (fadeIn && !holding && alpha >= 0.5f && alpha < 1.0f) {
            holding = true;
            HoldScene();
        }
        _pastTime += GetWorld().GetTime().DeltaTime();
        co_await Engine::NextFrame();
    }
}

}  // namespace Infrastructure
