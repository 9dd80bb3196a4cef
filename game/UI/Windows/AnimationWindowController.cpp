/*
 * Show and Close share one loop and differ only in the method they call on the pieces. The loop
 * starts the pieces in list order without waiting for one to finish before the next.
 */
#include "UI/Windows/AnimationWindowController.h"

#include "engine/core/Fields.h"

namespace UI::Windows {

void AnimationWindowController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_animationWindows", _animationWindows, Engine::Required);
}

// Of three pieces, the first two get an empty function and the third gets onComplete. The order of
// the list therefore matters: a longer piece placed earlier may still be playing when completion
// is reported. With an empty list nothing starts and onComplete is not called.
template <class F>
void AnimationWindowController::Start(const std::function<void()>& onComplete, F&& play) {
    const std::size_t n = _animationWindows.size();
    for (std::size_t i = 0; i < n; ++i) {
        play(*_animationWindows[i], i + 1 == n ? onComplete : std::function<void()>{});
    }
}

void AnimationWindowController::Show(const std::function<void()>& onComplete) {
    Start(onComplete,
          [](Animations::BaseAnimationWindow& a, std::function<void()> done) { a.Show(std::move(done)); });
}

void AnimationWindowController::Close(const std::function<void()>& onComplete) {
    Start(onComplete,
          [](Animations::BaseAnimationWindow& a, std::function<void()> done) { a.Close(std::move(done)); });
}

}  // namespace UI::Windows
