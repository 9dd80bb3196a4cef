#pragma once
// Fades a window's canvas group between its shown and closed opacity.

#include "UI/Windows/Animations/BaseAnimationWindow.h"
#include "engine/core/Ref.h"

namespace Engine {
class CanvasGroup;
}

namespace UI::Windows::Animations {

class AnimationWindowFade final : public BaseAnimationWindow {
public:
    void Show(std::function<void()> onComplete) override;
    void Close(std::function<void()> onComplete) override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void FadeTo(float value, std::function<void()> onComplete);

    Engine::Ref<Engine::CanvasGroup> _target;
    float _showValue = 1.0f;
    float _closeValue = 0.0f;
};

}  // namespace UI::Windows::Animations
