/*
 * Stretches, places and turns a flat arrow between two objects while a looping tween scrolls its
 * texture. Awake finds the renderer and starts the scroll; Init stores the objects and switches
 * following on, after which Update reads both positions each frame and hands them to Follow. Stop
 * destroys the object, so a stopped arrow cannot be started again.
 */
#include "MyTools/OnboardingArrow/OnboardingArrow/OnboardingArrow.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenSystem.h"

namespace MyTools::OnboardingArrow::OnboardingArrow {

void OnboardingArrow::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_durationAnimOffset", _durationAnimOffset);
    v.Field("_sizeXMultiplier", _sizeXMultiplier);
    v.Field("_posY", _posY);
}

void OnboardingArrow::Awake() {
    _meshRenderer = GetObject().GetComponentInChildren<Engine::MeshRenderer>();
    if (!_meshRenderer) {
        Engine::Log::Error(
            "The onboarding arrow '{}' has no MeshRenderer on it or under it; it cannot scroll",
            GetObject().Name());
        return;
    }
    StartAnimOffset();
}

void OnboardingArrow::Init(Engine::Ref<Engine::SceneObject> start, Engine::Ref<Engine::SceneObject> end) {
    _isActive = true;
    // Cleared so that losing one of the new objects is logged again.
    _reportedMissing = false;
    _startPosition = std::move(start);
    _endPosition = std::move(end);
    GetObject().SetActive(true);
    StartAnimOffset();
}

void OnboardingArrow::Stop() {
    _tween.Kill();
    _isActive = false;
    GetObject().SetActive(false);
    _startPosition = nullptr;
    _endPosition = nullptr;
    GetWorld().Destroy(GetObject());
}

void OnboardingArrow::StartAnimOffset() {
    // An Init after Awake starts the scroll a second time; without this two tweens would write the
    // same offset.
    _tween.Kill();
    Engine::MeshRenderer* renderer = _meshRenderer.Get();
    // Empty until Awake has found a renderer. No tween is made then, but Update can still move and
    // stretch the arrow.
    if (renderer == nullptr) {
        return;
    }
    renderer->SetTextureOffset({0.0f, 0.0f});
    // Tied to the renderer (a tween on a component dies with it), so an arrow destroyed without
    // Stop cannot leave a tween writing into it.
    _tween = Engine::Tween::TweenSystem::Of(GetWorld())
                 .TextureOffset(*renderer, {-ScrollWidths, 0.0f}, _durationAnimOffset)
                 .SetEase(Engine::Tween::Ease::Linear)
                 .SetLoops(Engine::Tween::InfiniteLoops);
}

void OnboardingArrow::Update() {
    if (!_isActive) {
        return;
    }
    const Engine::SceneObject* start = _startPosition.Get();
    const Engine::SceneObject* end = _endPosition.Get();
    if (start == nullptr || end == nullptr) {
        if (!_reportedMissing) {
            _reportedMissing = true;
            Engine::Log::Warn("The onboarding arrow '{}' has lost its {} object; it stays where it is",
                              GetObject().Name(), start == nullptr ? "start" : "end");
        }
        return;
    }
    Follow(start->GetTransform().Position(), end->GetTransform().Position());
}

void OnboardingArrow::Follow(Engine::Vec3 s, Engine::Vec3 e) {
    Engine::Transform& arrow = GetTransform();
    const Engine::Vec3 scale = arrow.LocalScale();
    // The height difference counts here although the arrow lies flat: from (0, 0, 0) to (3, 4, 0)
    // the distance is 5 and the x scale 0.5.
    const float length = glm::length(s - e) * LengthPerUnit;
    arrow.SetLocalScale({length, scale.y, scale.z});
    arrow.SetPosition({s.x + (e.x - s.x) * 0.5f, _posY, s.z + (e.z - s.z) * 0.5f});
    // Face the end object, then keep only the turn about the vertical, a quarter turn more, and
    // the roll. Looking straight up or down (or at itself) has no direction: the arrow keeps its
    // last turn then.
    const Engine::Vec3 dir = e - arrow.Position();
    // dir is measured from the position set above, so the move has to come first.
    const Engine::Vec3 flat(dir.x, 0.0f, dir.z);
    // This compares a squared length: 1e-12 stands for a horizontal distance of 0.000001.
    if (glm::dot(flat, flat) > 1e-12f) {
        arrow.LookAt(e, Engine::Up());
        const Engine::Vec3 euler = Engine::QuatToEuler(arrow.Rotation());
        // The length runs along x, hence the quarter turn: a y of 30 from LookAt becomes 120.
        arrow.SetRotation(Engine::EulerToQuat({0.0f, euler.y + 90.0f, euler.z}));
    }
    if (Engine::MeshRenderer* renderer = _meshRenderer.Get()) {
        // Tiling grows with the length, so the pattern is not stretched: x scale 2 with multiplier
        // 3 gives 6 repeats.
        renderer->Material().SetTextureScale({length * _sizeXMultiplier, 1.0f});
    }
}

}  // namespace MyTools::OnboardingArrow::OnboardingArrow
