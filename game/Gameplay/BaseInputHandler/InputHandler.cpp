#include "Gameplay/BaseInputHandler/InputHandler.h"

#include "Gameplay/BaseInputHandler/IClickHandler.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerRouter.h"

namespace Gameplay::BaseInputHandler {

void InputHandler::Awake() {
    _camera = Engine::Camera::Main(GetWorld());
    if (!_camera) {
        Engine::Log::Error("Input handler '{}' found no main camera: taps will do nothing",
                           GetObject().Name());
    }
}

void InputHandler::Update() {
    if (!_isActive) {
        return;
    }
    const Engine::Input& input = Engine::Input::Of(GetWorld());
    if (input.TouchCount() == 0) {
        return;
    }
    // Only the first finger counts, and only on the frame it is lifted.
    const Engine::Touch& touch = input.GetTouch(0);
    if (touch.Phase != Engine::TouchPhase::Ended) {
        return;
    }
    // A tap that came down on a button or a panel was the UI's; the roll behind it stays put.
    if (const auto* router = GetWorld().FindModule<Engine::PointerRouter>();
        router != nullptr && router->WasTapTakenByUi(touch.FingerId)) {
        return;
    }
    CheckTouch(touch.Position);
}

void InputHandler::CheckTouch(Engine::Vec2 position) {
    Engine::Camera* camera = _camera.Get();
    if (camera == nullptr) {
        return;
    }
    const Engine::Ray ray = camera->ScreenPointToRay({position.x, position.y, 0.0f});
    const auto hit = Engine::PhysicsWorld::Of(GetWorld()).Raycast(ray);
    if (!hit) {
        return;
    }
    // The hit volume's own object only: scenery in front of a roll swallows the tap.
    if (auto* handler = hit->Collider->GetObject().GetComponent<IClickHandler>()) {
        handler->ClickHandler();
    }
}

}  // namespace Gameplay::BaseInputHandler
