/*
 * Declares a window animation that changes one object's scale, with its timing and playback
 * inherited from the base class.
 */
#pragma once
// Scales a window's panel between its shown and closed size.

#include "UI/Windows/Animations/BaseAnimationWindow.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class SceneObject;
}

namespace UI::Windows::Animations {

class AnimationWindowShowScale final : public BaseAnimationWindow {
public:
    void Show(std::function<void()> onComplete) override;
    void Close(std::function<void()> onComplete) override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void ScaleTo(Engine::Vec3 scale, std::function<void()> onComplete);

    // The object to scale, which need not be the one that carries this component.
    Engine::Ref<Engine::SceneObject> _target;
    // Both scales are defaults that authored fields can replace.
    Engine::Vec3 _showScale{1.0f};
    Engine::Vec3 _closedScale{0.0f};
};

}  // namespace UI::Windows::Animations
