#include "engine/fx/ViewportAnchor.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/render/Screen.h"

#include <cmath>

namespace Engine {

void ViewportAnchor::VisitFields(FieldVisitor& v) {
    v.Field("_viewport", _viewport);
    v.Field("_depth", _depth);
}

void ViewportAnchor::OnEnable() {
    Place();
}

void ViewportAnchor::LateUpdate() {
    Place();
}

bool ViewportAnchor::Place() {
    const VirtualCamera* camera = nullptr;
    for (Transform* up = GetTransform().Parent(); up != nullptr && camera == nullptr; up = up->Parent()) {
        camera = up->GetObject().GetComponent<VirtualCamera>();
    }
    if (camera == nullptr) {
        return false;
    }
    const float tanV = std::tan(glm::radians(camera->FieldOfView()) * 0.5f);
    const float tanH = tanV * Screen::Of(GetWorld()).Aspect();
    // The camera looks along its local +Z with +Y up: the point under the viewport fractions at
    // the depth, in the camera's own space, then in the world.
    const Vec3 inView((2.0f * _viewport.x - 1.0f) * tanH * _depth,
                      (2.0f * _viewport.y - 1.0f) * tanV * _depth, _depth);
    const Transform& eye = camera->GetTransform();
    GetTransform().SetPosition(eye.Position() + eye.Rotation() * inView);
    return true;
}

}  // namespace Engine
