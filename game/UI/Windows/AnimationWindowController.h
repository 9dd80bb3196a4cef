#pragma once
// A window's list of animation pieces, authored inside the window. All pieces start together;
// only the last one of the list reports completion.

#include "UI/Windows/Animations/BaseAnimationWindow.h"
#include "engine/core/Ref.h"

#include <functional>
#include <vector>

namespace UI::Windows {

class AnimationWindowController {
public:
    void Show(const std::function<void()>& onComplete);
    void Close(const std::function<void()>& onComplete);

    void VisitFields(Engine::FieldVisitor& v);
    std::vector<Engine::Ref<Animations::BaseAnimationWindow>>& AnimationWindows() {
        return _animationWindows;
    }

private:
    template <class F>
    void Start(const std::function<void()>& onComplete, F&& play);

    std::vector<Engine::Ref<Animations::BaseAnimationWindow>> _animationWindows;
};

}  // namespace UI::Windows
