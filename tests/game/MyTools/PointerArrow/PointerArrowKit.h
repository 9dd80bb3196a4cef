#pragma once
// A world for the pointer arrows: a main camera at the origin looking along +Z (60 degrees, near
// 0.3, far 100) on the 540 x 960 headless screen, a canvas, an icon template, the controller, a
// player in front of the camera, and targets made on demand.

#include "MyTools/PointerArrow/BasePointerArrow/PointerArrowController.h"
#include "MyTools/PointerArrow/BasePointerArrow/PointerIcon.h"
#include "MyTools/PointerArrow/Example/PointerArrowTarget.h"
#include "engine/assets/Template.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "tests/support/TestWorld.h"

#include <memory>
#include <vector>

namespace Testing {

struct PointerArrowKit {
    using Controller = MyTools::PointerArrow::BasePointerArrow::PointerArrowController;
    using Icon = MyTools::PointerArrow::BasePointerArrow::PointerIcon;
    using Target = MyTools::PointerArrow::Example::PointerArrowTarget;
    using ITarget = MyTools::PointerArrow::BasePointerArrow::Interface::ITargetPointerArrow;

    // The icon rotations used below: each side's vector names the screen side it is used on by
    // its z angle, so a test can tell which one was taken.
    static MyTools::PointerArrow::BasePointerArrow::RotationForPlane Rotations() {
        return {.Left = {0, 0, 10}, .Right = {0, 0, 20}, .Down = {0, 0, 30}, .Up = {0, 0, 40}};
    }

    TestWorld Tw;
    Engine::Camera* Camera = nullptr;
    Engine::Canvas* Canvas = nullptr;
    Controller* Arrows = nullptr;
    Engine::SceneObject* Player = nullptr;
    std::shared_ptr<const Engine::Template> IconTemplate;

    explicit PointerArrowKit(bool alwaysShow = false, float smooth = 1.0f) {
        Tw->Components().Register<Icon>("PointerIcon");
        Engine::Screen::Of(Tw.World());
        Engine::SceneObject& cam = Tw->CreateObject("Camera");
        Camera = &cam.AddComponent<Engine::Camera>();
        Camera->SetIsMain(true);
        Camera->SetFarClip(100.0f);
        Canvas = &Tw->CreateObject("Canvas").AddComponent<Engine::Canvas>();
        auto prototype = Engine::World::CreateDetached("Icon");
        Icon& icon = prototype->AddComponent<Icon>();
        icon.SetRotationForPlane(Rotations());
        icon.SetSmooth(smooth);
        std::vector<std::unique_ptr<Engine::SceneObject>> roots;
        roots.push_back(std::move(prototype));
        IconTemplate = std::make_shared<Engine::Template>("Icon.prefab", std::move(roots));
        Player = &Tw->CreateObject("Player");
        Player->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
        Arrows = &Tw->CreateObject("Arrows").AddComponent<Controller>();
        Arrows->SetPointerArrowPrefab(IconTemplate);
        Arrows->SetCanvas(Canvas);
        Arrows->SetIsAlwaysShow(alwaysShow);
    }

    Target& MakeTarget(Engine::Vec3 position) {
        Engine::SceneObject& o = Tw->CreateObject("Target");
        o.GetTransform().SetPosition(position);
        return o.AddComponent<Target>();
    }
    Icon& IconOf(std::size_t entry) const {
        return dynamic_cast<Icon&>(*Arrows->Targets().at(entry).PointerIcon);
    }
    // Icons under the canvas, pooled or not.
    std::size_t IconCount() const { return Canvas->GetObject().ChildCount(); }
    // The z angle (degrees, 0..360) an icon is turned to on screen.
    static float ZAngle(const Icon& icon) { return Engine::QuatToEuler(icon.GetTransform().Rotation()).z; }
};

}  // namespace Testing
