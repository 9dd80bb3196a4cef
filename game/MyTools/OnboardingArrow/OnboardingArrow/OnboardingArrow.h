#pragma once
// A flat arrow lying at the height _posY from a start object to an end object, its texture
// scrolling endlessly along it (10 texture widths per _durationAnimOffset seconds). While active it
// follows both objects every frame: its length is 0.1 of their 3D distance per unit of x scale (a
// model 10 units long at scale 1 spans them exactly), it sits at their horizontal midpoint and
// turns to face the end object about the vertical only, and the texture tiles _sizeXMultiplier
// times per unit of x scale.
//
// The model's renderer is the first MeshRenderer on the arrow object or under it. The content's
// arrow keeps it on a child turned half a turn, so that the texture runs from start to end and
// its scrolling flows towards the end object.
//
// Init starts following and restarts the scroll from offset 0 (one scroll tween at a time); Stop
// ends both and destroys the arrow. An active arrow that loses an object says so once in the log
// and stays where it is until Init gives it new ones.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenHandle.h"

namespace Engine {
class MeshRenderer;
}

namespace MyTools::OnboardingArrow::OnboardingArrow {

class OnboardingArrow final : public Engine::Component {
public:
    // Length factor: world distance to x scale.
    static constexpr float LengthPerUnit = 0.1f;
    // Texture widths one scroll cycle moves.
    static constexpr float ScrollWidths = 10.0f;

    void Init(Engine::Ref<Engine::SceneObject> start, Engine::Ref<Engine::SceneObject> end);
    void Stop();

    bool IsActive() const { return _isActive; }
    const Engine::Tween::TweenHandle& ScrollTween() const { return _tween; }
    Engine::MeshRenderer* Renderer() const { return _meshRenderer.Get(); }

    void SetDurationAnimOffset(float seconds) { _durationAnimOffset = seconds; }
    void SetSizeXMultiplier(float multiplier) { _sizeXMultiplier = multiplier; }
    void SetPosY(float y) { _posY = y; }

    void Awake() override;
    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void StartAnimOffset();
    void Follow(Engine::Vec3 start, Engine::Vec3 end);

    float _durationAnimOffset = 1.0f;
    float _sizeXMultiplier = 1.0f;
    float _posY = 0.0f;
    Engine::Ref<Engine::SceneObject> _startPosition;
    Engine::Ref<Engine::SceneObject> _endPosition;
    Engine::Ref<Engine::MeshRenderer> _meshRenderer;
    Engine::Tween::TweenHandle _tween;
    bool _isActive = false;
    bool _reportedMissing = false;
};

}  // namespace MyTools::OnboardingArrow::OnboardingArrow
