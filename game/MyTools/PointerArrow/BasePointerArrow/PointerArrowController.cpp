/*
 * Keeps one screen icon per entry and, late in each frame, puts it where the line from the player
 * to the target leaves the camera's view, or on the target itself when that is in view and
 * _isAlwaysShow is set. Icons come from the pool that WarmUp fills, or from the template once the
 * pool is empty. Init and AddTarget make the entries and Activate switches the updates on;
 * LateUpdate then drops entries whose target is gone, asks ReadyCamera for a camera and moves the
 * icons. CleanUp empties entries and pool but leaves the active state as it is.
 */
#include "MyTools/PointerArrow/BasePointerArrow/PointerArrowController.h"

#include "MyTools/PointerArrow/BasePointerArrow/PointerIcon.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace MyTools::PointerArrow::BasePointerArrow {

namespace {

bool IsGone(const Engine::Ref<Interface::ITargetPointerArrow>& target) {
    return target.Get() == nullptr;
}

}  // namespace

void PointerArrowController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_pointerArrowPrefab", _pointerArrowPrefab, Engine::Required);
    v.Field("_canvas", _canvas, Engine::Required);
    v.Field("_isAlwaysShow", _isAlwaysShow);
}

void PointerArrowController::SetPointerArrowPrefab(std::shared_ptr<const Engine::Template> prefab) {
    // The address has to be read before the pointer is moved away below; NewIcon names it in its
    // error. A null template clears both.
    _pointerArrowPrefab.Address = prefab != nullptr ? prefab->Address() : std::string();
    _pointerArrowPrefab.Asset = std::move(prefab);
}

void PointerArrowController::Awake() {
    // Only a first try: ReadyCamera looks again whenever this one is empty or switched off.
    _camera = Engine::Camera::Main(GetWorld());
}

void PointerArrowController::Init(const std::vector<Engine::Ref<Interface::ITargetPointerArrow>>& targets,
                                  Engine::Ref<Engine::SceneObject> playerTransform) {
    _playerTransform = std::move(playerTransform);
    for (const auto& target : targets) {
        // AddTarget does not check this itself; an entry for a missing target would take an icon
        // only to lose it at the next RemoveNullTargets.
        if (!IsGone(target)) {
            AddTarget(target);
        }
    }
}

// Throws rather than return an empty reference, so callers can store the result unchecked.
Engine::Ref<Interface::IPointerIcon> PointerArrowController::NewIcon() {
    if (!_pointerArrowPrefab || _canvas.Get() == nullptr) {
        throw std::runtime_error("the pointer arrows of '" + GetObject().Name() +
                                 "' need an icon template and a canvas to put the icons on");
    }
    Engine::SceneObject& icon = _pointerArrowPrefab->Instantiate(GetWorld(), &_canvas->GetTransform());
    auto* pointerIcon = icon.GetComponent<Interface::IPointerIcon>();
    if (pointerIcon == nullptr) {
        // Destroyed before the throw, so that a wrong template does not leave a stray object on
        // the canvas at every try.
        GetWorld().Destroy(icon);
        throw std::runtime_error("the icon template '" + _pointerArrowPrefab.Address +
                                 "' has no PointerIcon on its root");
    }
    return pointerIcon;
}

void PointerArrowController::AddTarget(Engine::Ref<Interface::ITargetPointerArrow> target) {
    Engine::Ref<Interface::IPointerIcon> icon;
    // A pooled icon destroyed by someone else is of no use; the next one is.
    while (!icon && !_warmUpPointerIcon.empty()) {
        icon = _warmUpPointerIcon.front();
        _warmUpPointerIcon.pop_front();
    }
    if (!icon) {
        // If this throws, no entry has been added yet and the list is unchanged.
        icon = NewIcon();
    }
    // The icon is not shown here, even while the controller is active; the next LateUpdate decides
    // about it.
    _targetsPointerArrow.emplace_back(std::move(target), std::move(icon));
}

void PointerArrowController::Activate(bool isActivate) {
    _isActive = isActivate;
    for (const PointerArrowData& entry : _targetsPointerArrow) {
        if (Interface::IPointerIcon* icon = entry.PointerIcon.Get()) {
            // This also grows the icons of inactive targets; the next LateUpdate that has a camera
            // shrinks those again.
            icon->Show(_isActive, {});
        }
    }
}

void PointerArrowController::CleanUp() {
    for (const PointerArrowData& entry : _targetsPointerArrow) {
        if (Interface::IPointerIcon* icon = entry.PointerIcon.Get()) {
            icon->DestroyPointerIcon();
        }
    }
    // Only the references go here: an icon still on the screen finishes shrinking and then
    // destroys itself.
    _targetsPointerArrow.clear();
    for (const auto& pooled : _warmUpPointerIcon) {
        if (Interface::IPointerIcon* icon = pooled.Get()) {
            icon->DestroyPointerIcon();
        }
    }
    _warmUpPointerIcon.clear();
}

void PointerArrowController::WarmUp(int countPointerIcon) {
    for (int i = 0; i < countPointerIcon; ++i) {
        // Adds to what the pool already holds, so WarmUp(3) called twice makes six. If NewIcon
        // throws, the icons made before it stay in the pool.
        _warmUpPointerIcon.push_back(NewIcon());
    }
}

void PointerArrowController::RemoveNullTargets() {
    // Runs from the back, so that an erase moves only entries already visited. The test comes
    // before the decrement: a size of 3 visits 2, 1, 0, and an empty list visits nothing.
    for (std::size_t i = _targetsPointerArrow.size(); i-- > 0;) {
        if (!IsGone(_targetsPointerArrow[i].Target)) {
            continue;
        }
        if (Interface::IPointerIcon* icon = _targetsPointerArrow[i].PointerIcon.Get()) {
            icon->DestroyPointerIcon();
        }
        _targetsPointerArrow.erase(_targetsPointerArrow.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Returns the distance along the ray to the nearest of the first four planes, the ones
// IconRotationEuler has a rotation for. Hits at 7 on plane 0 and 4 on plane 2 give 4 and index 2;
// on a tie the lower index stays. With no hit the result is infinity and index 0, and the clamp in
// LateUpdate turns that into the target's own distance.
float PointerArrowController::NearestSide(const Engine::FrustumPlanes& planes, const Engine::Ray& ray,
                                          int& planeIndex) {
    float best = std::numeric_limits<float>::infinity();
    planeIndex = 0;
    for (int i = 0; i < 4; ++i) {
        float e = 0.0f;
        if (planes[static_cast<std::size_t>(i)].Raycast(ray, e) && e < best) {
            best = e;
            planeIndex = i;
        }
    }
    return best;
}

Engine::Vec3 PointerArrowController::IconRotationEuler(const BasePointerArrow::RotationForPlane& rotations,
                                                       int planeIndex) {
    switch (planeIndex) {
        case 0:
            return rotations.Right;
        case 1:
            return rotations.Left;
        case 2:
            return rotations.Down;
        case 3:
            return rotations.Up;
        default:
            return Engine::Vec3(0.0f);
    }
}

Engine::Quat PointerArrowController::IconRotation(const BasePointerArrow::RotationForPlane& rotations,
                                                  int planeIndex) {
    if (planeIndex < 0 || planeIndex > 3) {
        // The quaternion's w comes first, so this is no turn.
        return {1.0f, 0.0f, 0.0f, 0.0f};
    }
    return Engine::EulerToQuat(IconRotationEuler(rotations, planeIndex));
}

Engine::Quat PointerArrowController::TurnOnScreen(Engine::Vec2 direction) {
    // The turn about the screen's z axis by atan2(y, x), built from the half angle without any
    // trigonometry: (1 + cos, 0, 0, sin) normalised. Straight left has no half-angle vector that
    // way and is half a turn; no direction at all is no turn, as atan2(0, 0) is 0.
    const float length = glm::length(direction);
    // Written as a negation so that a NaN length ends here too.
    if (!(length > 0.0f)) {
        return {1.0f, 0.0f, 0.0f, 0.0f};
    }
    const float c = direction.x / length;
    const float s = direction.y / length;
    // Close to straight left both 1 + c and s approach 0, and normalising them would divide by
    // almost nothing.
    if (c <= -1.0f + 1e-7f) {
        return {0.0f, 0.0f, 0.0f, 1.0f};
    }
    // Straight up has c = 0 and s = 1: (1, 0, 0, 1) normalises to about (0.707, 0, 0, 0.707), a
    // quarter turn.
    return glm::normalize(Engine::Quat(1.0f + c, 0.0f, 0.0f, s));
}

Engine::Quat PointerArrowController::SideRotation(const Interface::IPointerIcon& icon, int planeIndex) {
    if (planeIndex < 0 || planeIndex > 3) {
        return IconRotation(icon.RotationForPlane(), planeIndex);
    }
    // Icons from one template share their rotations: remember the last one made for each side
    // rather than turning Euler angles into a rotation for every icon of every frame.
    const Engine::Vec3 euler = IconRotationEuler(icon.RotationForPlane(), planeIndex);
    SideCache& cache = _sideCache[static_cast<std::size_t>(planeIndex)];
    // Comparing the angles keeps the result right when icons of different templates mix; they
    // merely replace each other's entry and are converted more often.
    if (!cache.Valid || cache.Euler != euler) {
        cache = {true, euler, Engine::EulerToQuat(euler)};
    }
    return cache.Rotation;
}

Engine::Camera* PointerArrowController::ReadyCamera() {
    if (!_camera || !_camera->IsActiveAndEnabled()) {
        // The scene's camera may wake after this component, or another may take over from one
        // switched off: look again rather than give up.
        _camera = Engine::Camera::Main(GetWorld());
    }
    Engine::Camera* camera = _camera.Get();
    if (camera != nullptr && _playerTransform) {
        // Cleared on success, so a lasting lack is logged once and a later one is logged again.
        _reportedMissing = false;
        return camera;
    }
    if (!_reportedMissing) {
        _reportedMissing = true;
        Engine::Log::Warn("Pointer arrows of '{}' wait: {}", GetObject().Name(),
                          camera == nullptr ? "the scene has no main camera" : "no player object was given");
    }
    return nullptr;
}

void PointerArrowController::LateUpdate() {
    if (!_isActive) {
        return;
    }
    // Done before the camera check, so that icons of destroyed targets go away even while there is
    // no camera.
    RemoveNullTargets();
    const Engine::Camera* camera = ReadyCamera();
    if (camera == nullptr) {
        return;
    }
    // The camera's placement and the planes once per frame, not per target.
    const Engine::CameraView view = camera->View();
    const Engine::FrustumPlanes planes = Engine::CameraMath::CalculateFrustumPlanes(view);
    // ReadyCamera returns a camera only when the player object is there too, so this needs no
    // check of its own.
    const Engine::Vec3 player = _playerTransform->GetTransform().Position();
    auto screenPoint = [&view](Engine::Vec3 world) {
        // The canvas is flat: only x and y of the screen point count.
        const Engine::Vec3 s = Engine::CameraMath::WorldToScreenPoint(view, world);
        return Engine::Vec3(s.x, s.y, 0.0f);
    };

    std::optional<Engine::Vec3> playerOnScreen;
    for (const PointerArrowData& entry : _targetsPointerArrow) {
        Interface::IPointerIcon* icon = entry.PointerIcon.Get();
        if (icon == nullptr) {
            continue;
        }
        const Interface::ITargetPointerArrow* target = entry.Target.Get();
        if (target == nullptr || !target->IsActive()) {
            // Asked again every frame; Show ignores a request for the state the icon already has.
            icon->Show(false, {});
            continue;
        }
        const Engine::Vec3 toTarget = target->Position() - player;
        const float distance = glm::length(toTarget);
        Engine::Ray ray;
        ray.Origin = player;
        // A target exactly at the player has no direction, and dividing by 0 would give NaN. The
        // clamp below then yields 0 and the target counts as in view.
        ray.Direction = distance > 0.0f ? toTarget / distance : Engine::Vec3(0.0f);
        int planeIndex = 0;
        const float best = NearestSide(planes, ray, planeIndex);
        // With the target 10 away, a side at 4 gives 4 and the target is out of view; a side at
        // 15, or none, gives 10, the target itself.
        const float rayMinDistance = std::clamp(best, 0.0f, distance);
        if (distance > rayMinDistance) {
            // Show has to come before SetPosition, which is ignored while the icon is hidden or
            // shrinking.
            icon->Show(true, {});
            icon->SetPosition(screenPoint(ray.GetPoint(rayMinDistance)), SideRotation(*icon, planeIndex));
        } else if (_isAlwaysShow) {
            icon->Show(true, {});
            // Inside, the line reaches the target: the icon's point is the target's own screen
            // point, and the player's is the same for every entry of this frame.
            if (!playerOnScreen) {
                playerOnScreen = screenPoint(player);
            }
            const Engine::Vec3 sp = *playerOnScreen;
            const Engine::Vec3 st = screenPoint(ray.GetPoint(rayMinDistance));
            // In view there is no side to take a rotation from, so the icon turns along the screen
            // line from player to target.
            icon->SetPosition(st, TurnOnScreen({st.x - sp.x, st.y - sp.y}));
        }
    }
}

}  // namespace MyTools::PointerArrow::BasePointerArrow
