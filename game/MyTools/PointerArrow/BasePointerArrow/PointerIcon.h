#pragma once
// An arrow icon on a screen-space canvas. It wakes hidden (scale 0) at the centre of its parent,
// grows and shrinks with 0.5 s scale tweens tied to its own object, and while shown glides each
// frame a fixed fraction (_smooth, 0..1) of the way left to the point it was last given, whatever
// the frame time.

#include "MyTools/PointerArrow/BasePointerArrow/Interface/IPointerIcon.h"
#include "MyTools/PointerArrow/BasePointerArrow/RotationForPlane.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class UiImage;
}

namespace MyTools::PointerArrow::BasePointerArrow {

class PointerIcon final : public Engine::Component, public Interface::IPointerIcon {
public:
    static constexpr float ShowDuration = 0.5f;

    bool IsShow() const override { return _isShow; }
    const BasePointerArrow::RotationForPlane& RotationForPlane() const override { return _rotationForPlane; }
    void Show(bool isShow, std::function<void()> onComplete) override;
    void SetPosition(Engine::Vec3 position, Engine::Quat rotation) override;
    void DestroyPointerIcon() override;

    // The point it glides to (screen pixels).
    Engine::Vec3 TargetPosition() const { return _targetPosition; }
    void SetRotationForPlane(const BasePointerArrow::RotationForPlane& rotations) {
        _rotationForPlane = rotations;
    }
    void SetSmooth(float smooth) { _smooth = smooth; }

    void Awake() override;
    void LateUpdate() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    BasePointerArrow::RotationForPlane _rotationForPlane;
    Engine::Ref<Engine::UiImage> _pointerImage;  // for content that styles the icon; read by nothing
    float _smooth = 0.9f;
    bool _isShow = false;
    Engine::Vec3 _targetPosition{0.0f};
};

}  // namespace MyTools::PointerArrow::BasePointerArrow
