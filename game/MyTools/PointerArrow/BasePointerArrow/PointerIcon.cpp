/*
 * Scales an icon in and out and eases it towards a point. _isShow gates the rest: Show flips it at
 * once and then starts the tween, and only while it is set does SetPosition accept a point or
 * LateUpdate move the icon, so an icon being hidden shrinks where it stands.
 */
#include "MyTools/PointerArrow/BasePointerArrow/PointerIcon.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiImage.h"

#include <algorithm>

namespace MyTools::PointerArrow::BasePointerArrow {

void PointerIcon::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_rotationForPlane", _rotationForPlane);
    v.Field("_pointerImage", _pointerImage);
    v.Field("_smooth", _smooth);
}

void PointerIcon::Awake() {
    GetTransform().SetLocalPosition(Engine::Vec3(0.0f));
    GetTransform().SetLocalScale(Engine::Vec3(0.0f));
}

void PointerIcon::Show(bool isShow, std::function<void()> onComplete) {
    // Asking for the state it already has starts no tween, and onComplete is then dropped without
    // being called.
    if (isShow == _isShow) {
        return;
    }
    _isShow = isShow;
    // An earlier scale tween keeps running: a show right after a hide runs both, the later one
    // ends last and wins. The tween targets this object's transform, so it dies with the icon.
    auto tween = Engine::Tween::TweenSystem::Of(GetWorld())
                     .Scale(GetTransform(), Engine::Vec3(isShow ? 1.0f : 0.0f), ShowDuration);
    if (onComplete) {
        tween.OnComplete(std::move(onComplete));
    }
}

void PointerIcon::SetPosition(Engine::Vec3 position, Engine::Quat rotation) {
    if (!_isShow) {
        return;
    }
    _targetPosition = position;
    GetTransform().SetRotation(rotation);
}

// Show clears _isShow at once, so a second call during the shrink takes the first branch and
// destroys the icon immediately.
void PointerIcon::DestroyPointerIcon() {
    if (!_isShow) {
        GetWorld().Destroy(GetObject());
        return;
    }
    Engine::Ref<Engine::SceneObject> self = &GetObject();
    Show(false, [self] {
        if (Engine::SceneObject* icon = self.Get()) {
            icon->GetWorld()->Destroy(*icon);
        }
    });
}

void PointerIcon::LateUpdate() {
    if (!_isShow) {
        return;
    }
    const float s = std::clamp(_smooth, 0.0f, 1.0f);
    const Engine::Vec3 p = GetTransform().Position();
    // With _smooth at 0.9 and 100 pixels to go, 10 are left after one frame and 1 after two.
    GetTransform().SetPosition(p + s * (_targetPosition - p));
}

}  // namespace MyTools::PointerArrow::BasePointerArrow
