#pragma once
// Pointer arrows: for every registered target an icon on a screen-space canvas. A target outside
// the camera's view gets its icon where the straight line from the player object to the target
// leaves the view, turned to the rotation authored for that side of the screen; with
// _isAlwaysShow a target inside the view gets its icon on the target, pointing along the screen
// direction from the player to it. Only the four side planes of the view count: a target beyond
// the far plane but between the sides is inside.
//
//   controller.WarmUp(targets.size());   // icons made ahead of time, so AddTarget makes none
//   controller.Init(targets, player);    // the targets still there, and the player object
//   controller.Activate(true);           // the icons grow and start to follow
//   ...
//   controller.CleanUp();                // every icon shrinks (if shown) and goes
//
// Once per frame, late (after the tweens, so a target moved by one is seen where it ends up): the
// camera's planes are computed once, then each entry is touched once with four plane tests.
// Without a main camera or a player object the controller says so once in the log and waits;
// it goes on by itself once both are there.

#include "MyTools/PointerArrow/BasePointerArrow/Interface/IPointerArrowController.h"
#include "MyTools/PointerArrow/BasePointerArrow/PointerArrowData.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/render/CameraMath.h"

#include <array>
#include <deque>
#include <vector>

namespace Engine {
class Camera;
class Canvas;
}  // namespace Engine

namespace MyTools::PointerArrow::BasePointerArrow {

class PointerArrowController final : public Engine::Component, public Interface::IPointerArrowController {
public:
    void Init(const std::vector<Engine::Ref<Interface::ITargetPointerArrow>>& targets,
              Engine::Ref<Engine::SceneObject> playerTransform) override;
    void AddTarget(Engine::Ref<Interface::ITargetPointerArrow> target) override;
    void Activate(bool isActivate) override;
    void CleanUp() override;
    void WarmUp(int countPointerIcon) override;

    bool IsActive() const { return _isActive; }
    const std::vector<PointerArrowData>& Targets() const { return _targetsPointerArrow; }
    std::size_t PoolSize() const { return _warmUpPointerIcon.size(); }

    void SetPointerArrowPrefab(std::shared_ptr<const Engine::Template> prefab);
    void SetCanvas(Engine::Ref<Engine::Canvas> canvas) { _canvas = std::move(canvas); }
    void SetIsAlwaysShow(bool isAlwaysShow) { _isAlwaysShow = isAlwaysShow; }

    // The side of the view (0 left, 1 right, 2 bottom, 3 top) through which the ray first leaves
    // it at a distance above 0, ties to the lower index, and that distance; infinity and side 0
    // when no side plane is ahead.
    static float NearestSide(const Engine::FrustumPlanes& planes, const Engine::Ray& ray, int& planeIndex);
    // The rotation of an icon on that side: the crossed vector of the icon's rotations (left uses
    // Right, right uses Left), identity for any other index.
    static Engine::Quat IconRotation(const BasePointerArrow::RotationForPlane& rotations, int planeIndex);
    // The turn about the screen's z axis by the angle of direction (atan2(y, x)); none for none.
    static Engine::Quat TurnOnScreen(Engine::Vec2 direction);

    void Awake() override;
    void LateUpdate() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    struct SideCache {
        bool Valid = false;
        Engine::Vec3 Euler{0.0f};
        Engine::Quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    static Engine::Vec3 IconRotationEuler(const BasePointerArrow::RotationForPlane& rotations,
                                          int planeIndex);
    Engine::Quat SideRotation(const Interface::IPointerIcon& icon, int planeIndex);
    Engine::Ref<Interface::IPointerIcon> NewIcon();
    void RemoveNullTargets();
    // The camera now, and whether there is a player; logs once while either is missing.
    Engine::Camera* ReadyCamera();

    Engine::AssetRef<Engine::Template> _pointerArrowPrefab;
    Engine::Ref<Engine::Canvas> _canvas;
    bool _isAlwaysShow = false;
    std::vector<PointerArrowData> _targetsPointerArrow;
    std::deque<Engine::Ref<Interface::IPointerIcon>> _warmUpPointerIcon;
    Engine::Ref<Engine::Camera> _camera;
    bool _isActive = false;
    Engine::Ref<Engine::SceneObject> _playerTransform;
    bool _reportedMissing = false;
    std::array<SideCache, 4> _sideCache{};
};

}  // namespace MyTools::PointerArrow::BasePointerArrow
