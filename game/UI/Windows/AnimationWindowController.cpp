#include "UI/Windows/AnimationWindowController.h"

#include "engine/core/Fields.h"

#include <stdexcept>

namespace UI::Windows {

void AnimationWindowController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_animationWindows", _animationWindows);
}

template <class F>
void AnimationWindowController::Start(const std::function<void()>& onComplete, F&& play) {
    const std::size_t n = _animationWindows.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animations::BaseAnimationWindow* piece = _animationWindows[i].Get();
        if (piece == nullptr) {
            throw std::runtime_error("a window's animation list has an empty element at index " +
                                     std::to_string(i));
        }
        play(*piece, i + 1 == n ? onComplete : std::function<void()>{});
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
