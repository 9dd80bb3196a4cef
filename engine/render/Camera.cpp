/*
 * Picks a world's main camera by walking its scenes, and gathers a camera's settings, placement
 * and screen size into the CameraView that the camera maths works on. Nothing is cached: both are
 * worked out again on each call, so a moved camera or a changed main mark counts from the next
 * call.
 */
#include "engine/render/Camera.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"

#include <cassert>

namespace Engine {

namespace {

// Depth first; stops at the first camera marked main, remembers the first enabled one.
bool FindCamera(const SceneObject& object, Camera*& first, Camera*& main) {
    // An inactive object hides its whole subtree, so an active child below it is not searched.
    if (!object.ActiveSelf()) {
        return false;
    }
    for (Camera* camera : object.GetComponents<Camera>()) {
        if (!camera->Enabled()) {
            continue;
        }
        // first is shared by the whole walk, so a later scene or root can't replace a fallback
        // already found.
        if (first == nullptr) {
            first = camera;
        }
        if (camera->IsMain()) {
            main = camera;
            return true;
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (FindCamera(object.ChildAt(i), first, main)) {
            return true;
        }
    }
    return false;
}

}  // namespace

Camera* Camera::Main(World& world) {
    Camera* first = nullptr;
    Camera* main = nullptr;
    for (std::size_t s = 0; s < world.SceneCount(); ++s) {
        const Scene& scene = world.SceneAt(s);
        for (std::size_t r = 0; r < scene.RootCount(); ++r) {
            // True means main has been set, which ends the walk over the remaining roots and
            // scenes.
            if (FindCamera(scene.RootAt(r), first, main)) {
                return main;
            }
        }
    }
    // Reached only when no camera found was marked main; still nullptr if there was no enabled
    // one.
    return first;
}

CameraView Camera::View() const {
    assert(GetObject().IsAttached() &&
           "camera maths needs a camera in a world (its screen gives the viewport)");
    const Screen& screen = Screen::Of(GetWorld());
    CameraView view;
    view.Position = GetTransform().Position();
    view.Rotation = GetTransform().Rotation();
    view.FieldOfView = _fieldOfView;
    view.Near = _nearClip;
    view.Far = _farClip;
    view.Width = static_cast<float>(screen.Width());
    view.Height = static_cast<float>(screen.Height());
    return view;
}

void Camera::VisitFields(FieldVisitor& v) {
    v.Field("_fieldOfView", _fieldOfView);
    v.Field("_nearClip", _nearClip);
    v.Field("_farClip", _farClip);
    v.Field("_clearColor", _clearColor);
    v.Field("_isMain", _isMain);
}

}  // namespace Engine
