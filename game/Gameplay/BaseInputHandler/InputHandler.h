#pragma once
// Turns a tap into a click: when the first finger is lifted, casts a ray from the main camera
// through that point and clicks the IClickHandler on the object of the volume it hits first.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class Camera;
}

namespace Gameplay::BaseInputHandler {

class InputHandler final : public Engine::Component {
public:
    // While false, touches are ignored (the level's controller switches it off on a win).
    bool IsActive() const { return _isActive; }
    void SetIsActive(bool isActive) { _isActive = isActive; }

    void Awake() override;
    void Update() override;

private:
    void CheckTouch(Engine::Vec2 position);

    bool _isActive = true;
    Engine::Ref<Engine::Camera> _camera;
};

}  // namespace Gameplay::BaseInputHandler
